/*
 * Starts an Xvfb server of its own, and openbox on request, then asks the server about windows
 * through xcb and sends input through xdotool. The constructor puts the display into DISPLAY,
 * where xdotool and programs started later find it. The queries and the window manager calls need
 * the connection it opens, so failure() has to be empty before they are used. Waits for the
 * manager or for xdotool share one time limit.
 */
#include "realdisplay.h"

#include "processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr int startTimeout = 30000; // ms; the suites run side by side under the sanitizers

// xcb allocates replies and errors with malloc and leaves them to the caller, so they are released
// with free.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// A null reply, which xcb returns for a failed request, is allowed: the deleter is not run for it.
template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// Waiting on the server or a client, as long as a start may take.
bool waitUntilStarted(const std::function<bool()>& condition)
{
    return waitUntil(condition, startTimeout);
}

} // namespace

RealDisplay::RealDisplay(QSize screenSize)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        fail(QStringLiteral("Xvfb is not installed"));
        return;
    }
    int ready[2];
    // Close-on-exec keeps the pipe out of other programs that this process starts. A stray copy of
    // the write end would hide the end of the server from the reader below.
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        fail(QStringLiteral("no pipe for Xvfb"));
        return;
    }
    // -displayfd: the server takes the first free display number and
    // writes it into the pipe once it accepts connections.
    const QString log = scratch.filePath(QStringLiteral("xvfb.log"));
    server = spawn(xvfb,
                   {QStringLiteral("-displayfd"), QString::number(ready[1]), QStringLiteral("-screen"),
                    QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                   {}, log, ready[1]);
    ::close(ready[1]);
    QByteArray number;
    QDeadlineTimer deadline(startTimeout);
    // The number may come in pieces, and the newline marks it complete. The write end is already
    // closed on this side, so a server that dies ends the read at once instead of using up the
    // whole time limit.
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd waiting{ready[0], POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(deadline.remainingTime())) <= 0) {
            break;
        }
        char buffer[16];
        const ssize_t got = ::read(ready[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        number.append(buffer, got);
    }
    ::close(ready[0]);
    // A timeout, a failed read and a server that ended early all show up here as a missing
    // newline.
    if (!number.endsWith('\n')) {
        fail(QStringLiteral("Xvfb did not start: %1").arg(readLog(log)));
        return;
    }
    // "99" and its newline become ":99".
    const QByteArray display = ':' + number.trimmed();
    ::setenv("DISPLAY", display.constData(), 1);

    connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for. Such an object still needs xcb_disconnect, which the destructor calls.
    if (xcb_connection_has_error(connection) != 0) {
        fail(QStringLiteral("cannot connect to the display %1").arg(QString::fromLatin1(display)));
        return;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Takes things down in the reverse order of their start, so that the manager and this connection
// are gone before the server they depend on. A manager that was stopped or never came up has the
// id 0 and is skipped.
RealDisplay::~RealDisplay()
{
    if (manager > 0) {
        stop(manager);
    }
    if (connection != nullptr) {
        xcb_disconnect(connection);
    }
    if (server > 0) {
        stop(server);
    }
}

// Returns false so that callers can write "return fail(...)" or "done || fail(...)". A later
// failure replaces an earlier one.
bool RealDisplay::fail(const QString& why)
{
    error = why;
    return false;
}

// The 0 passed to xcb_intern_atom lets the server create a name it does not know yet, so a result
// of 0 means that the request itself failed.
std::uint32_t RealDisplay::atom(const char* name) const
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply != nullptr ? reply->atom : 0;
}

QString RealDisplay::atomName(std::uint32_t value) const
{
    const auto reply =
        owned(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, value), nullptr));
    if (reply == nullptr) {
        return {};
    }
    // The name in the reply has no terminating zero, so its length must be passed along.
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                               xcb_get_atom_name_name_length(reply.get()));
}

// Returns the 32-bit values of a property. The list is empty when the property is missing, has
// another type or format, or the window no longer exists; callers cannot tell these cases apart.
QList<std::uint32_t> RealDisplay::cardinals(WindowId window, const char* property, std::uint32_t type) const
{
    // The length is counted in 32-bit units, so at most 1024 values are read.
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom(property), type, 0, 1024), nullptr));
    QList<std::uint32_t> values;
    if (reply == nullptr || reply->format != 32) {
        return values;
    }
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length comes in bytes: 16 bytes are 4 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        values.append(data[i]);
    }
    return values;
}

bool RealDisplay::startWindowManager()
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        return fail(QStringLiteral("openbox is not installed"));
    }
    // A configuration folder of its own keeps any user's settings out.
    const QString config = scratch.filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    manager = spawn(openbox, {QStringLiteral("--sm-disable")},
                    {QStringLiteral("XDG_CONFIG_HOME=") + config,
                     QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY")},
                    scratch.filePath(QStringLiteral("openbox.log")));
    // A manager that is ready names its check window on the root window,
    // and the check window names itself.
    bool exited = false;
    // An exit also ends the wait, so that a manager that fails at once is reported without waiting
    // out the time limit; the flag tells the two outcomes apart.
    const bool ready = waitUntilStarted([this, &exited] {
        exited = hasExited(manager);
        if (exited) {
            return true;
        }
        const QList<std::uint32_t> check = cardinals(root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
        // The root window may still name the check window of a manager that has left. Reading the
        // property from that window then gives an empty list, which does not equal the root's, so
        // the old entry is not taken for the new manager.
        return !check.isEmpty() &&
               cardinals(check.front(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW) == check;
    });
    if (exited || !ready) {
        if (!exited) {
            stop(manager);
        }
        // With the id cleared, neither the destructor nor stopWindowManager() tries to stop this
        // process again.
        manager = 0;
        return fail(QStringLiteral("openbox did not start: %1")
                        .arg(readLog(scratch.filePath(QStringLiteral("openbox.log")))));
    }
    return true;
}

// Does nothing and succeeds when no manager runs, so it may be called twice.
bool RealDisplay::stopWindowManager()
{
    if (manager <= 0) {
        return true;
    }
    stop(manager);
    manager = 0;
    // The property on the root window can outlast the manager. The manager therefore counts as
    // gone either when the property is missing or when the window it names no longer answers.
    const bool gone = waitUntilStarted([this] {
        const QList<std::uint32_t> check = cardinals(root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
        if (check.isEmpty()) {
            return true;
        }
        const auto geometry =
            owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, check.front()), nullptr));
        return geometry == nullptr;
    });
    return gone || fail(QStringLiteral("openbox did not leave the display"));
}

// Taken from the data the server sent when the connection was made, so no request is needed, but a
// later change of the screen size would not show.
QRect RealDisplay::screen() const
{
    const xcb_screen_t* first = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return {0, 0, first->width_in_pixels, first->height_in_pixels};
}

bool RealDisplay::setResources(const QByteArray& resources)
{
    const xcb_void_cookie_t written = xcb_change_property_checked(
        connection, XCB_PROP_MODE_REPLACE, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
        static_cast<std::uint32_t>(resources.size()), resources.constData());
    // Waits for the server's verdict; a null error means that the property was accepted. The call
    // replaces all earlier resources rather than adding to them.
    const auto refused = owned(xcb_request_check(connection, written));
    return refused == nullptr || fail(QStringLiteral("the display refused its resources"));
}

// The geometry's position is relative to the parent, which under a manager is the frame, so only
// the size is taken from it. Translating the window's own corner to the root gives the place on
// the screen: a client at 1,20 inside a borderless frame at 100,100 is at 101,120.
QRect RealDisplay::clientRect(WindowId window) const
{
    const auto geometry =
        owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (geometry == nullptr || origin == nullptr) {
        return {};
    }
    return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

QRect RealDisplay::outerRect(WindowId window) const
{
    // A manager puts the client into a frame window of its own; the
    // outermost window below the root is what the user sees.
    xcb_window_t outermost = window;
    for (;;) {
        const auto tree =
            owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, outermost), nullptr));
        if (tree == nullptr) {
            return {};
        }
        // The root window has no parent, so the second test ends the loop when the root itself was
        // asked about.
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) {
            break;
        }
        outermost = tree->parent;
    }
    const auto geometry =
        owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outermost), nullptr));
    if (geometry == nullptr) {
        return {};
    }
    // X leaves the border out of the width and height but gives the position of the border's outer
    // corner. A window 200 wide with a border of 1 therefore covers 202.
    const int border = geometry->border_width;
    return {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

// A manager sets WM_STATE on the windows it has taken over. Only the presence of the property
// matters here: a missing one is answered with the type None, and its value is not looked at.
bool RealDisplay::isManaged(WindowId window) const
{
    const auto reply = owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, atom("WM_STATE"), XCB_GET_PROPERTY_TYPE_ANY, 0, 2), nullptr));
    return reply != nullptr && reply->type != XCB_ATOM_NONE;
}

QMargins RealDisplay::frameExtents(WindowId window) const
{
    const QList<std::uint32_t> extents = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    // Also the case for a window that no manager has given extents; the margins are then all 0.
    if (extents.size() != 4) {
        return {};
    }
    // Published as left, right, top, bottom.
    return {static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
            static_cast<int>(extents[3])};
}

QStringList RealDisplay::atomNames(WindowId window, const char* property) const
{
    QStringList names;
    for (const std::uint32_t value : cardinals(window, property, XCB_ATOM_ATOM)) {
        names << atomName(value);
    }
    return names;
}

QStringList RealDisplay::allowedActions(WindowId window) const
{
    return atomNames(window, "_NET_WM_ALLOWED_ACTIONS");
}

QStringList RealDisplay::states(WindowId window) const
{
    return atomNames(window, "_NET_WM_STATE");
}

// Waits until the manager has caught up. It asks for the frame extents of a small window that is
// never shown; a manager that works through its events in order answers only after it has handled
// what reached it earlier.
bool RealDisplay::roundTripWithManager()
{
    // Each call uses a new window, so that the answer to an earlier call cannot pass for this one.
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe;
    request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    // A manager selects these events on the root window, so the request has to be sent there with
    // this mask.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    const bool answered = waitUntilStarted(
        [this, probe] { return !cardinals(probe, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).isEmpty(); });
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    return answered || fail(QStringLiteral("the window manager did not answer"));
}

bool RealDisplay::xdotool(const QStringList& arguments) const
{
    // The program under test keeps running meanwhile: a manager that
    // resizes a window waits for the program to draw each new size.
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // When the time runs out, leaving the function destroys the QProcess, which kills an xdotool
    // that is still running.
    const bool finished = waitUntilStarted([&process] { return process.state() == QProcess::NotRunning; });
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool RealDisplay::drag(QPoint from, QPoint to)
{
    // A press, three steps of the way and a release.
    QList<QStringList> steps{{QStringLiteral("mousemove"), QString::number(from.x()),
                              QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")}};
    for (int part = 1; part <= 3; ++part) {
        // Multiplying before dividing makes the last step land exactly on the target: from 0,0 to
        // 30,60 the pointer goes to 10,20, then 20,40, then 30,60.
        const QPoint at = from + (to - from) * part / 3;
        steps.append({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
    steps.append({QStringLiteral("mouseup"), QStringLiteral("1")});
    // With no manager to wait for, all steps go into a single xdotool call.
    if (!hasWindowManager()) {
        QStringList all;
        for (const QStringList& step : steps) {
            all += step;
        }
        return xdotool(all);
    }
    // A manager that starts a resize asks the server where the pointer is,
    // so each step waits until the manager has taken in the one before, as
    // a hand is slower than the manager. The button goes up whatever
    // happened, so that no drag outlives the test.
    bool done = true;
    // Stops one short of the end, since the last step is the release.
    for (qsizetype i = 0; i + 1 < steps.size() && done; ++i) {
        done = xdotool(steps.at(i)) && roundTripWithManager();
    }
    // The release comes first in the condition, so it is sent even after a failed step, and that
    // failure still makes the result false.
    return xdotool(steps.back()) && roundTripWithManager() && done;
}

bool RealDisplay::click(QPoint at) const
{
    // Coming from the corner of the screen, so that the program sees the
    // pointer arrive even when it already stood there.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

bool RealDisplay::key(const QString& name) const
{
    return xdotool({QStringLiteral("key"), name});
}

// The key stays down until releaseKey() is called with the same name. Until then the server may
// repeat it, unless setKeyRepeat(false) was called.
bool RealDisplay::pressKey(const QString& name) const
{
    return xdotool({QStringLiteral("keydown"), name});
}

bool RealDisplay::releaseKey(const QString& name) const
{
    return xdotool({QStringLiteral("keyup"), name});
}

// No key is named in the request, so the setting holds for the whole keyboard of this server and
// stays until it is changed again.
bool RealDisplay::setKeyRepeat(bool on)
{
    const std::uint32_t mode = on ? XCB_AUTO_REPEAT_MODE_ON : XCB_AUTO_REPEAT_MODE_OFF;
    const xcb_void_cookie_t sent =
        xcb_change_keyboard_control_checked(connection, XCB_KB_AUTO_REPEAT_MODE, &mode);
    const auto refused = owned(xcb_request_check(connection, sent));
    return refused == nullptr || fail(QStringLiteral("the server refused to change the key repetition"));
}
