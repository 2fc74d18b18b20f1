#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

#include <cstdint>

struct xcb_connection_t;

// A real X display for the tests: an Xvfb server of its own on a display
// number that the server picks itself (so that parallel runs never meet),
// optionally with the openbox window manager, and a connection of its own
// through which the tests see the windows as the server and the manager
// have them, from outside the toolkit. Everything it starts ends with it,
// and with the test process if that dies first.
class RealDisplay final
{
public:
    using WindowId = std::uint32_t;

    // Starts the server with one screen of the given size and sets DISPLAY
    // for everything started after it; call before the QApplication exists.
    explicit RealDisplay(QSize screenSize);
    ~RealDisplay();

    RealDisplay(const RealDisplay&) = delete;
    RealDisplay& operator=(const RealDisplay&) = delete;

    // Empty when the server runs; otherwise what went wrong.
    QString failure() const { return error; }

    // Starts openbox and waits until it manages the screen; stops it and
    // waits until it is gone. Both return false, with failure() set, when
    // that does not happen in time.
    bool startWindowManager();
    bool stopWindowManager();
    bool hasWindowManager() const { return manager > 0; }

    QRect screen() const;

    // Sets the X resources of the display, as xrdb does ("Xft.dpi: 144"),
    // which a program reads when it connects.
    bool setResources(const QByteArray& resources);

    // The window's client area and its outer rectangle, the manager's frame
    // included, in screen coordinates, as the server has them.
    QRect clientRect(WindowId window) const;
    QRect outerRect(WindowId window) const;
    // Whether the manager has taken the window in (it then sets WM_STATE).
    bool isManaged(WindowId window) const;
    // The manager's own account of its frame, and the actions and states it
    // publishes for the window.
    QMargins frameExtents(WindowId window) const;
    QStringList allowedActions(WindowId window) const;
    QStringList states(WindowId window) const;

    // Returns once the manager has handled everything sent before: it is
    // asked for the frame of a window of no importance and answers that.
    bool roundTripWithManager();

    // The pointer as a user moves it, through the XTest extension (xdotool).
    bool drag(QPoint from, QPoint to);
    bool click(QPoint at) const;
    bool key(const QString& name) const;

    // One half of a key stroke at a time, as a hand that holds a key down
    // while the program answers; with the server's own repetition of a held
    // key switched off, a key is pressed exactly once however long it is held.
    bool pressKey(const QString& name) const;
    bool releaseKey(const QString& name) const;
    bool setKeyRepeat(bool on);

private:
    std::uint32_t atom(const char* name) const;
    QString atomName(std::uint32_t value) const;
    // The names of the atoms that a window property lists.
    QStringList atomNames(WindowId window, const char* property) const;
    QList<std::uint32_t> cardinals(WindowId window, const char* property, std::uint32_t type) const;
    bool xdotool(const QStringList& arguments) const;
    bool fail(const QString& why);

    QTemporaryDir scratch;
    QString error;
    pid_t server = 0;
    pid_t manager = 0;
    xcb_connection_t* connection = nullptr;
    WindowId root = 0;
};
