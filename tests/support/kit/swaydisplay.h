#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <sys/types.h>

#include <optional>

// A Wayland desktop for the tests: the sway compositor on its headless
// backend, with one output of the given size and an Xwayland server for X11
// programs, started by the suite and stopped with it. Every window floats,
// as on a desktop where windows overlap, and sway draws their title bars
// and borders itself. Sway refuses to run as root, so under root it runs as
// the unprivileged user nobody, in a runtime folder of its own whose sockets
// root can still reach, and lets root into its X server by name. The windows
// are read back as sway has them, from its tree (swaymsg -t get_tree).
class SwayDisplay final
{
public:
    // One window as sway has it.
    struct Window
    {
        QString title;
        QString appId;    // the Wayland app id; empty for an X11 window
        QString x11Class; // the X11 window class; empty for a Wayland window
        QRect outer;      // with the title bar and borders that sway draws
        bool floating = false;
        bool focused = false;
        quint32 x11Window = 0;    // the X11 window, for an X11 window
        quint32 transientFor = 0; // the X11 window it belongs to, if any
        int stacking = 0;         // its place from the bottom up
    };

    // Whether sway and swaymsg are installed at all.
    static bool installed();

    explicit SwayDisplay(QSize outputSize);
    ~SwayDisplay();

    SwayDisplay(const SwayDisplay&) = delete;
    SwayDisplay& operator=(const SwayDisplay&) = delete;

    // Empty when sway runs; otherwise what went wrong.
    QString failure() const { return error; }

    // What a Wayland program connects to (a socket's full path), and what an
    // X11 program connects to (":1").
    QString waylandDisplay() const { return waylandSocket; }
    QString x11Display() const { return xDisplay; }

    QRect output() const { return {QPoint(0, 0), outputSize}; }

    // Every window, bottom first; empty when sway does not answer.
    QList<Window> windows() const;
    // The topmost window of that title, if there is one.
    std::optional<Window> window(const QString& title) const;

private:
    bool fail(const QString& why);
    bool letIntoX11();
    // Runs sway's own client, as sway's user.
    QByteArray swaymsg(const QStringList& arguments) const;

    QString error;
    QString folder; // sway's runtime folder
    QString waylandSocket;
    QString ipcSocket;
    QString xDisplay;
    QSize outputSize;
    pid_t sway = 0;
    bool asNobody = false;
    uid_t nobodyUser = 0;
    gid_t nobodyGroup = 0;
};
