#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <optional>

// A whole desktop for the tests, as a game master runs one: its compositor
// on a virtual output, with Xwayland for X11 programs and the panels that
// the desktop draws, started by the suite and stopped with it. It runs as
// the unprivileged user nobody when the suite runs as root, in a runtime
// folder under /tmp that nobody can reach whatever folder the suite runs
// in, on buses of its own. The windows are read back as the desktop has
// them.
class DesktopSession
{
public:
    // One window as the desktop has it.
    struct Window
    {
        QString title;
        QRect outer;  // with the title bar and borders that the desktop draws
        QRect client; // the program's own area
        bool focused = false;
        bool modal = false;
        bool x11 = false;       // an X11 window, through Xwayland
        bool decorated = false; // the desktop draws its title bar
        QString transientFor;   // the title of the window it belongs to
        int stacking = 0;       // its place from the bottom up
    };

    virtual ~DesktopSession();

    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Empty when the desktop runs; otherwise what went wrong.
    QString failure() const { return error; }

    // What a Wayland program connects to (a socket's full path), and what an
    // X11 program connects to (":1"), with its authority file if any.
    QString waylandDisplay() const { return waylandSocket; }
    QString x11Display() const { return xDisplay; }
    QString x11Authority() const { return xAuthority; }
    // What XDG_CURRENT_DESKTOP says in a session of this desktop.
    virtual QString currentDesktop() const = 0;

    QRect output() const { return {QPoint(0, 0), outputSize}; }
    // The area that the panels leave; empty when the desktop does not answer.
    virtual QRect workArea() const = 0;

    // Every window, bottom first; empty when the desktop does not answer.
    virtual QList<Window> windows() const = 0;
    // The topmost window of that title, if there is one.
    std::optional<Window> window(const QString& title) const;

    // Clicks into the window of that title at a point of its client area, as
    // the user does: the desktop sees the click and gives the focus as it
    // gives it on a click. False when it cannot.
    virtual bool clickInto(const QString& title, QPoint where) = 0;
    // Presses and releases a key, as the user does: the desktop sends it to
    // the window that has its keyboard. False when it cannot.
    enum class Key { Return, Escape };
    virtual bool pressKey(Key key) = 0;

    // Writes what the desktop shows, its panels and every window, into a
    // PNG file at that path (its folder made if need be), for a developer to
    // look at. False when it cannot.
    virtual bool shoot(const QString& pngPath) = 0;

protected:
    explicit DesktopSession(QSize outputSize);

    bool fail(const QString& why);
    // A folder under /tmp, owned by the desktop's user; false when not made.
    bool makeRuntimeFolder(const char* name);
    // Writes a file into the runtime folder, owned by the desktop's user.
    bool writeOwnFile(const QString& name, const QByteArray& text, bool executable = false) const;
    // Starts a program as the desktop's user, in its runtime folder.
    pid_t start(const QString& program, const QStringList& arguments, const QStringList& environment,
                const QString& log) const;
    // Starts a private bus at that socket of the runtime folder; false when it does not come up.
    bool startBus(const QString& socketName, pid_t& bus);
    // Runs a program as the desktop's user and gives its output; empty when it fails.
    QByteArray run(const QString& program, const QStringList& arguments, const QStringList& environment) const;
    // A name for a shot in the runtime folder, new on each call.
    QString nextShotFile();
    // Moves a shot that the desktop wrote into the runtime folder to that path.
    bool takeShot(const QString& ownFile, const QString& pngPath) const;
    // The environment of the desktop's own processes.
    QStringList baseEnvironment() const;

    QString error;
    QString folder; // the runtime folder
    QString waylandSocket;
    QString xDisplay;
    QString xAuthority;
    QSize outputSize;
    bool asNobody = false;
    uid_t user = 0;
    gid_t group = 0;
    QList<pid_t> processes; // stopped last first
    int shots = 0;
};
