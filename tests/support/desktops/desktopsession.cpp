/*
 * Builds the common ground for a test desktop: a user to run as, a private runtime folder, private
 * buses, and child processes cut off from the suite's display and buses. A derived constructor
 * first checks the error left by this one, then makes the folder, and only then writes files or
 * starts programs, since those steps build on the folder's path. Long-lived programs go through
 * start and must be added to the process list by the caller, while run handles short commands and
 * waits for their output. The destructor stops what is in the list and then deletes the folder.
 */
#include "desktopsession.h"

#include "processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int startTimeout = 30000; // ms; the suites run side by side under the sanitizers

// What every program that the desktop starts must not take from the suite:
// the suite's own display and buses.
const QStringList suiteOnly{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("DISPLAY"),
                            QStringLiteral("XAUTHORITY"),      QStringLiteral("WAYLAND_SOCKET"),
                            QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                            QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("XDG_CURRENT_DESKTOP"),
                            QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("QT_STYLE_OVERRIDE"),
                            QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_DATA_HOME"),
                            QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("LD_PRELOAD")};

} // namespace

DesktopSession::DesktopSession(QSize size)
    : outputSize(size)
{
    asNobody = ::geteuid() == 0;
    if (asNobody) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) {
            fail(QStringLiteral("there is no user nobody to run the desktop as"));
            // The ids are still 0 here, which is root, so a derived constructor must see the error
            // and start nothing.
            return;
        }
        user = nobody->pw_uid;
        group = nobody->pw_gid;
    } else {
        user = ::getuid();
        group = ::getgid();
    }
}

DesktopSession::~DesktopSession()
{
    // Newest first, so that a shell ends before the buses it was started on.
    for (auto process = processes.rbegin(); process != processes.rend(); ++process) {
        stop(*process);
    }
    // The check matters: QDir takes an empty path for the current directory, which would then be
    // deleted.
    if (!folder.isEmpty()) {
        QDir(folder).removeRecursively();
    }
}

std::optional<DesktopSession::Window> DesktopSession::window(const QString& title) const
{
    const QList<Window> all = windows();
    // The list runs bottom first, so walking it backwards finds the topmost of several windows
    // with the same title.
    for (auto one = all.rbegin(); one != all.rend(); ++one) {
        if (one->title == title) {
            return *one;
        }
    }
    return std::nullopt;
}

bool DesktopSession::fail(const QString& why)
{
    // The first reason is kept, since later failures tend to follow from it. The constant false
    // lets callers write "return fail(...)".
    if (error.isEmpty()) {
        error = why;
    }
    return false;
}

bool DesktopSession::makeRuntimeFolder(const char* name)
{
    // Always under /tmp, never under the suite's TMPDIR: that lies in the
    // build tree, which may lie below a folder that only its owner may enter.
    QByteArray pattern = QByteArray("/tmp/ostrel-") + name + "-XXXXXX";
    // mkdtemp replaces the X's in place, so from here on the pattern holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return fail(QStringLiteral("no runtime folder for the desktop"));
    }
    // Set before the ownership change, so that the destructor removes the folder even if that
    // change fails.
    folder = QString::fromLocal8Bit(pattern);
    if (::chown(pattern.constData(), user, group) != 0 || ::chmod(pattern.constData(), 0700) != 0) {
        return fail(QStringLiteral("cannot give the desktop's runtime folder to its user"));
    }
    return true;
}

bool DesktopSession::writeOwnFile(const QString& name, const QByteArray& text, bool executable) const
{
    const QString path = QDir(folder).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        return false;
    }
    file.close();
    if (executable) {
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    }
    // Every folder between the runtime folder and the file goes to the user too.
    for (QString part = path; part.startsWith(folder + QLatin1Char('/')); part = QFileInfo(part).path()) {
        // For ".config/glib-2.0/settings/keyfile" this changes keyfile, settings, glib-2.0 and
        // .config, then stops, as the runtime folder itself does not start with its own path plus
        // a slash. Without it, a suite running as root would leave root's folders where the
        // desktop's user must write.
        if (::chown(QFile::encodeName(part).constData(), user, group) != 0) {
            return false;
        }
    }
    return true;
}

QString DesktopSession::nextShotFile()
{
    return QDir(folder).filePath(QStringLiteral("shot-%1.png").arg(++shots));
}

bool DesktopSession::takeShot(const QString& ownFile, const QString& pngPath) const
{
    // An empty or absent shot counts as failure. An old file at the target has to go first because
    // QFile::copy never overwrites.
    const bool taken = QFileInfo(ownFile).size() > 0 && QDir().mkpath(QFileInfo(pngPath).absolutePath())
                       && (!QFile::exists(pngPath) || QFile::remove(pngPath)) && QFile::copy(ownFile, pngPath);
    QFile::remove(ownFile);
    return taken;
}

QStringList DesktopSession::baseEnvironment() const
{
    return {QStringLiteral("XDG_RUNTIME_DIR=") + folder, QStringLiteral("HOME=") + folder,
            QStringLiteral("XDG_CONFIG_HOME=") + folder + QStringLiteral("/.config"),
            QStringLiteral("XDG_DATA_HOME=") + folder + QStringLiteral("/.local/share"),
            QStringLiteral("XDG_CACHE_HOME=") + folder + QStringLiteral("/.cache")};
}

pid_t DesktopSession::start(const QString& program, const QStringList& arguments, const QStringList& environment,
                            const QString& log) const
{
    QString command = program;
    QStringList all = arguments;
    if (asNobody) {
        command = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        all = QStringList{QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(group),
                          QStringLiteral("--clear-groups"), QStringLiteral("--pdeathsig=TERM"), program}
              + arguments;
    }
    // The desktop's programs start in its runtime folder, which its user may enter.
    const QString here = QDir::currentPath();
    // The working directory belongs to the whole process and the child inherits it, hence the
    // change just before spawn and the way back right after.
    QDir::setCurrent(folder);
    const pid_t started = spawn(command, all, baseEnvironment() + environment, log, -1, suiteOnly);
    QDir::setCurrent(here);
    return started;
}

bool DesktopSession::startBus(const QString& socketName, pid_t& bus)
{
    const QString socket = QDir(folder).filePath(socketName);
    bus = start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                 QStringLiteral("--address=unix:path=") + socket},
                {}, QDir(folder).filePath(socketName + QStringLiteral(".log")));
    // Listed before the wait, so that a bus that never comes up is still stopped by the
    // destructor.
    processes.append(bus);
    // An early exit ends the wait at once instead of using up the timeout; the next line then
    // tells it from success.
    const bool up = waitUntil([&] { return QFile::exists(socket) || hasExited(bus); }, startTimeout);
    return (up && !hasExited(bus)) || fail(QStringLiteral("the bus %1 did not start").arg(socketName));
}

QByteArray DesktopSession::run(const QString& program, const QStringList& arguments,
                               const QStringList& environment) const
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString& name : suiteOnly) {
        variables.remove(name);
    }
    // Inserted after the removal above, because names such as XDG_CONFIG_HOME are in both lists.
    // Only the first "=" splits: "DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/a/bus" gives the value
    // "unix:path=/tmp/a/bus".
    for (const QString& setting : baseEnvironment() + environment) {
        variables.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    }
    process.setProcessEnvironment(variables);
    process.setWorkingDirectory(folder);
    if (asNobody) {
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(group),
                                  QStringLiteral("--clear-groups"), program}
                          + arguments);
    } else {
        process.start(program, arguments);
    }
    // Blocking: the desktop is asked before the application object exists too.
    const bool finished = process.waitForFinished(startTimeout);
    // Timeout, crash, failed start and non-zero exit code all end in an empty result, which a
    // successful command without output gives as well.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput();
}
