#include "swaydisplay.h"

#include "processes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int startTimeout = 30000; // ms; the suites run side by side under the sanitizers

QString setprivArguments(uid_t user, gid_t group)
{
    return QStringLiteral("--reuid=%1 --regid=%2 --clear-groups --pdeathsig=TERM").arg(user).arg(group);
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Writes all of it or fails; only async-signal-safe calls.
bool sendAll(int socket, const unsigned char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::write(socket, bytes, size);
        if (sent <= 0) {
            return false;
        }
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool receiveAll(int socket, unsigned char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = ::read(socket, bytes, size);
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Speaks just enough of the X11 protocol to add a local user to the
// server's access list, as "xhost +si:localuser:NAME" does: the connection
// setup, ChangeHosts, and a request whose reply shows that the server took
// it. Runs in a child between fork and exit, so it calls nothing but
// system calls.
int grantX11Access(const char* socketPath, const char* address, std::size_t addressSize)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::size_t pathSize = 0;
    while (socketPath[pathSize] != '\0' && pathSize + 1 < sizeof where.sun_path) {
        where.sun_path[pathSize] = socketPath[pathSize];
        ++pathSize;
    }
    if (socket < 0 || ::connect(socket, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
        return 2;
    }
    // Little-endian, protocol 11.0, no authorisation.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    unsigned char reply[8];
    if (!sendAll(socket, setup, sizeof setup) || !receiveAll(socket, reply, sizeof reply) || reply[0] != 1) {
        return 3;
    }
    unsigned char skipped[256];
    for (std::size_t rest = 4U * (reply[6] | (reply[7] << 8)); rest > 0;) {
        const std::size_t part = rest < sizeof skipped ? rest : sizeof skipped;
        if (!receiveAll(socket, skipped, part)) {
            return 4;
        }
        rest -= part;
    }
    // ChangeHosts (109), Insert, family ServerInterpreted (5), then
    // GetInputFocus (43), whose reply comes only after any error of the first.
    unsigned char request[8 + 64 + 4] = {};
    const std::size_t padded = (addressSize + 3) / 4 * 4;
    if (padded > 64) {
        return 5;
    }
    request[0] = 109;
    request[1] = 0;
    request[2] = static_cast<unsigned char>((8 + padded) / 4);
    request[4] = 5;
    request[6] = static_cast<unsigned char>(addressSize);
    for (std::size_t i = 0; i < addressSize; ++i) {
        request[8 + i] = static_cast<unsigned char>(address[i]);
    }
    unsigned char* focus = request + 8 + padded;
    focus[0] = 43;
    focus[2] = 1;
    unsigned char answer[32];
    if (!sendAll(socket, request, 8 + padded + 4) || !receiveAll(socket, answer, sizeof answer)) {
        return 6;
    }
    ::close(socket);
    return answer[0] == 1 ? 0 : 7;
}

QRect rectOf(const QJsonValue& value)
{
    const QJsonObject rect = value.toObject();
    return {rect.value(QLatin1String("x")).toInt(), rect.value(QLatin1String("y")).toInt(),
            rect.value(QLatin1String("width")).toInt(), rect.value(QLatin1String("height")).toInt()};
}

// The views of a node and of the nodes below it: tiled ones first, then the
// floating ones in the order in which they lie on each other.
void collectViews(const QJsonObject& node, bool floating, QList<SwayDisplay::Window>& views)
{
    const QString type = node.value(QLatin1String("type")).toString();
    const bool isView = (type == QLatin1String("con") || type == QLatin1String("floating_con"))
                        && node.value(QLatin1String("nodes")).toArray().isEmpty()
                        && node.contains(QLatin1String("pid"));
    if (isView) {
        SwayDisplay::Window view;
        view.title = node.value(QLatin1String("name")).toString();
        view.appId = node.value(QLatin1String("app_id")).toString();
        const QJsonObject properties = node.value(QLatin1String("window_properties")).toObject();
        view.x11Class = properties.value(QLatin1String("class")).toString();
        view.x11Window = static_cast<quint32>(node.value(QLatin1String("window")).toInteger());
        view.transientFor = static_cast<quint32>(properties.value(QLatin1String("transient_for")).toInteger());
        // The title bar lies outside the rectangle of a view's own area and
        // borders; both are given relative to the workspace, which is the
        // output here.
        view.outer = rectOf(node.value(QLatin1String("rect")));
        const QRect title = rectOf(node.value(QLatin1String("deco_rect")));
        if (!title.isEmpty()) {
            view.outer |= title;
        }
        view.floating = floating || type == QLatin1String("floating_con");
        view.focused = node.value(QLatin1String("focused")).toBool();
        views.append(view);
    }
    for (const QJsonValue& child : node.value(QLatin1String("nodes")).toArray()) {
        collectViews(child.toObject(), floating, views);
    }
    for (const QJsonValue& child : node.value(QLatin1String("floating_nodes")).toArray()) {
        collectViews(child.toObject(), true, views);
    }
}

} // namespace

bool SwayDisplay::installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("sway")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("swaymsg")).isEmpty();
}

bool SwayDisplay::fail(const QString& why)
{
    error = why;
    return false;
}

SwayDisplay::SwayDisplay(QSize size)
    : outputSize(size)
{
    const QString swayProgram = QStandardPaths::findExecutable(QStringLiteral("sway"));
    if (swayProgram.isEmpty()) {
        fail(QStringLiteral("sway is not installed"));
        return;
    }
    asNobody = ::geteuid() == 0;
    if (asNobody) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) {
            fail(QStringLiteral("there is no user nobody to run sway as"));
            return;
        }
        nobodyUser = nobody->pw_uid;
        nobodyGroup = nobody->pw_gid;
    }
    // A folder of sway's own, which its user owns and nobody else can enter;
    // always under /tmp, never under the suite's TMPDIR: that lies in the
    // build tree, which may lie below a folder that only its owner may
    // enter, where the unprivileged user could not reach its sockets.
    QByteArray pattern = QByteArrayLiteral("/tmp/ostrel-sway-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail(QStringLiteral("no runtime folder for sway"));
        return;
    }
    folder = QString::fromLocal8Bit(pattern);
    const QDir runtime(folder);
    const QString config = runtime.filePath(QStringLiteral("config"));
    const QString displayFile = runtime.filePath(QStringLiteral("x11-display"));
    const QByteArray settings =
        QStringLiteral("output HEADLESS-1 resolution %1x%2 position 0 0\n").arg(size.width()).arg(size.height()).toUtf8()
        + "xwayland enable\n"
          "for_window [app_id=\".*\"] floating enable\n"
          "for_window [class=\".*\"] floating enable\n"
          "exec sh -c 'printf \"%s\\n\" \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/x11-display.part\" && "
          "mv \"$XDG_RUNTIME_DIR/x11-display.part\" \"$XDG_RUNTIME_DIR/x11-display\"'\n";
    if (!writeFile(config, settings)) {
        fail(QStringLiteral("cannot write sway's configuration"));
        return;
    }
    if (asNobody && (::chown(pattern.constData(), nobodyUser, nobodyGroup) != 0
                     || ::chown(QFile::encodeName(config).constData(), nobodyUser, nobodyGroup) != 0)) {
        fail(QStringLiteral("cannot give sway's runtime folder to nobody"));
        return;
    }
    ::chmod(pattern.constData(), 0700);

    QString program = swayProgram;
    QStringList arguments{QStringLiteral("-c"), config};
    if (asNobody) {
        program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (program.isEmpty()) {
            fail(QStringLiteral("setpriv is not installed, so sway cannot run as nobody"));
            return;
        }
        arguments = setprivArguments(nobodyUser, nobodyGroup).split(QLatin1Char(' ')) + QStringList{swayProgram}
                    + arguments;
    }
    // A headless output drawn in memory, with no input devices, nested in
    // nothing that the test itself may run under.
    const QString log = QDir(QDir::tempPath()).filePath(QStringLiteral("ostrel-sway-%1.log").arg(::getpid()));
    sway = spawn(program, arguments,
                 {QStringLiteral("XDG_RUNTIME_DIR=") + folder, QStringLiteral("HOME=") + folder,
                  QStringLiteral("WLR_BACKENDS=headless"), QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1"),
                  QStringLiteral("WLR_RENDERER=pixman")},
                 log, -1,
                 {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("DISPLAY"), QStringLiteral("SWAYSOCK"),
                  QStringLiteral("I3SOCK"), QStringLiteral("WAYLAND_SOCKET")});
    bool exited = false;
    const bool ready = waitUntil(
        [&] {
            exited = hasExited(sway);
            if (exited) {
                return true;
            }
            const QStringList ipc = runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
            const QStringList wayland = runtime.entryList({QStringLiteral("wayland-?")}, QDir::System);
            if (ipc.isEmpty() || wayland.isEmpty() || !QFile::exists(displayFile)) {
                return false;
            }
            ipcSocket = runtime.filePath(ipc.front());
            waylandSocket = runtime.filePath(wayland.front());
            return true;
        },
        startTimeout);
    if (exited || !ready) {
        if (!exited) {
            stop(sway);
        }
        sway = 0;
        fail(QStringLiteral("sway did not start: %1").arg(readLog(log)));
        return;
    }
    QFile::remove(log);
    QFile display(displayFile);
    if (display.open(QIODevice::ReadOnly)) {
        xDisplay = QString::fromLocal8Bit(display.readAll()).trimmed();
    }
    if (!xDisplay.startsWith(QLatin1Char(':'))) {
        fail(QStringLiteral("sway names no X11 display for Xwayland"));
        return;
    }
    if (asNobody) {
        letIntoX11();
    }
}

SwayDisplay::~SwayDisplay()
{
    if (sway > 0) {
        stop(sway);
    }
    if (!folder.isEmpty()) {
        QDir(folder).removeRecursively();
    }
}

bool SwayDisplay::letIntoX11()
{
    // Xwayland lets in only the user it runs as; root is let in by name, by
    // a child that connects as that user. Its first connection also starts
    // Xwayland, which sway starts only when it is needed.
    const QByteArray socketPath = "/tmp/.X11-unix/X" + xDisplay.mid(1).toLocal8Bit();
    const passwd* self = ::getpwuid(::getuid());
    const std::string address = std::string("localuser") + '\0' + (self != nullptr ? self->pw_name : "root");
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(nobodyUser) != 0) {
            ::_exit(1);
        }
        ::_exit(grantX11Access(socketPath.constData(), address.data(), address.size()));
    }
    int status = -1;
    const bool done = waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, startTimeout);
    if (!done) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return fail(QStringLiteral("Xwayland did not answer"));
    }
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0)
           || fail(QStringLiteral("Xwayland did not let root in (step %1)").arg(WEXITSTATUS(status)));
}

QByteArray SwayDisplay::swaymsg(const QStringList& arguments) const
{
    QProcess process;
    QStringList all{QStringLiteral("-s"), ipcSocket};
    all += arguments;
    if (asNobody) {
        all = setprivArguments(nobodyUser, nobodyGroup).split(QLatin1Char(' ')) + QStringList{QStringLiteral("swaymsg")}
              + all;
        process.start(QStringLiteral("setpriv"), all);
    } else {
        process.start(QStringLiteral("swaymsg"), all);
    }
    const bool finished = waitUntil([&process] { return process.state() == QProcess::NotRunning; }, startTimeout);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput();
}

QList<SwayDisplay::Window> SwayDisplay::windows() const
{
    QList<Window> views;
    const QJsonDocument tree = QJsonDocument::fromJson(swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")}));
    collectViews(tree.object(), false, views);
    for (qsizetype i = 0; i < views.size(); ++i) {
        views[i].stacking = static_cast<int>(i);
    }
    return views;
}

std::optional<SwayDisplay::Window> SwayDisplay::window(const QString& title) const
{
    const QList<Window> views = windows();
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        if (view->title == title) {
            return *view;
        }
    }
    return std::nullopt;
}
