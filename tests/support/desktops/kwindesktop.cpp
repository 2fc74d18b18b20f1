/*
 * Starts a private message bus, then KWin with Xwayland, then the suite's input device, since each
 * needs the one before it, and finds their files again by fixed names in one runtime folder.
 * Questions go to KWin as JavaScript files loaded over that bus, and the answers are read back
 * from KWin's log. Clicks and keys go as lines of text to the device's standard input, and the
 * device answers each with "ok". The constructor stops at its first failure and records it with
 * fail(), so the device may be absent when a method is called.
 */
#include "kwindesktop.h"

#include "processes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int startTimeout = 60000; // ms; the suites run side by side under the sanitizers
// Bounds a single wait, not a whole call: tell() starts it anew for each piece of an answer.
constexpr int answerTimeout = 20000;

// A value that is no array, or an array that is too short, gives 0 for what is missing, so an
// empty answer from a script ends as a rectangle without size, not as an error.
QRect rectOf(const QJsonValue& value)
{
    const QJsonArray r = value.toArray();
    return {r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt()};
}

// Where the X server has a window, from xwininfo.
QRect x11ClientRect(const QString& display, quint32 window)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!process.waitForFinished(answerTimeout) || process.exitCode() != 0) {
        return {};
    }
    int values[4] = {0, 0, 0, 0};
    const char* keys[4] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        for (int i = 0; i < 4; ++i) {
            // Only the beginning of the trimmed line counts: "  Width: 640" matches keys[2],
            // leaves " 640" after the key and sets values[2] to 640. A key that never turns up
            // keeps its 0.
            if (line.trimmed().startsWith(keys[i])) {
                values[i] = line.trimmed().mid(static_cast<qsizetype>(qstrlen(keys[i]))).trimmed().toInt();
            }
        }
    }
    return {values[0], values[1], values[2], values[3]};
}

// The suite's input device for KWin, if it is built.
QString fakeInput()
{
#ifdef OSTREL_FAKE_INPUT
    return QStringLiteral(OSTREL_FAKE_INPUT);
#else
    return {};
#endif
}

// The suite's program that takes KWin's shots, if it is built.
QString shotTaker()
{
#ifdef OSTREL_KWIN_SHOT
    return QStringLiteral(OSTREL_KWIN_SHOT);
#else
    return {};
#endif
}

} // namespace

// xhost is needed by the start script and dbus-send by script(). The program that takes the shots
// is not asked for here, since shoot() returns false by itself without it.
bool KwinDesktop::installed()
{
    return !fakeInput().isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("xhost")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty();
}

KwinDesktop::KwinDesktop(QSize size)
    : DesktopSession(size)
{
    if (!error.isEmpty() || !makeRuntimeFolder("kwin")) {
        return;
    }
    // KWin's file carries a capability that a sandbox may refuse to run; a
    // copy runs without it.
    const QString kwin = QDir(folder).filePath(QStringLiteral("kwin_wayland"));
    QFile original(QStandardPaths::findExecutable(QStringLiteral("kwin_wayland")));
    if (!original.copy(kwin)
        || !QFile::setPermissions(kwin, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                            | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup)) {
        fail(QStringLiteral("cannot copy kwin_wayland"));
        return;
    }
    // The bus has to be up before KWin: KWin's environment names this socket, and script() and
    // shoot() reach KWin through the same one.
    pid_t bus = 0;
    if (!startBus(QStringLiteral("bus"), bus)) {
        return;
    }
    // Once Xwayland runs, KWin starts this: it lets root in by name and
    // tells the display.
    if (!writeOwnFile(QStringLiteral("started.sh"),
                      "#!/bin/sh\nxhost +si:localuser:root > /dev/null\n"
                      "printf '%s\\n' \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/x11-display.part\" && "
                      "mv \"$XDG_RUNTIME_DIR/x11-display.part\" \"$XDG_RUNTIME_DIR/x11-display\"\n",
                      true)) {
        fail(QStringLiteral("cannot write KWin's start script"));
        return;
    }
    log = QDir(folder).filePath(QStringLiteral("kwin.log"));
    const pid_t compositor = start(
        kwin,
        {QStringLiteral("--virtual"), QStringLiteral("--width"), QString::number(size.width()),
         QStringLiteral("--height"), QString::number(size.height()), QStringLiteral("--xwayland"),
         QStringLiteral("--socket"), QStringLiteral("wayland-0"), QStringLiteral("--no-lockscreen"),
         QStringLiteral("--no-global-shortcuts"), QStringLiteral("--no-kactivities"),
         QDir(folder).filePath(QStringLiteral("started.sh"))},
        {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=%1/bus").arg(folder), QStringLiteral("QT_QPA_PLATFORM="),
         QStringLiteral("LIBGL_ALWAYS_SOFTWARE=1"), QStringLiteral("XDG_CURRENT_DESKTOP=KDE"),
         QStringLiteral("KDE_FULL_SESSION=true"), QStringLiteral("KWIN_XKB_DEFAULT_KEYMAP=1"),
         // The suite's device is no program that KWin knows by a desktop entry.
         QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS=1"),
         // Nor is the suite's program that takes the shots.
         QStringLiteral("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1")},
        log);
    processes.append(compositor);
    // The start script writes x11-display.part and then renames it, so once this file exists its
    // text is whole.
    const QString displayFile = QDir(folder).filePath(QStringLiteral("x11-display"));
    // Watching for the exit too ends the wait soon after KWin dies, not only after the full 60
    // seconds. The exit is asked for once more below, because KWin may have written the file and
    // died since.
    const bool ready = waitUntil([&] { return hasExited(compositor) || QFile::exists(displayFile); }, startTimeout);
    if (!ready || hasExited(compositor)) {
        fail(QStringLiteral("KWin did not start: %1").arg(readLog(log)));
        return;
    }
    QFile display(displayFile);
    if (display.open(QIODevice::ReadOnly)) {
        xDisplay = QString::fromLocal8Bit(display.readAll()).trimmed();
    }
    waylandSocket = QDir(folder).filePath(QStringLiteral("wayland-0"));
    // This also catches a file that could not be opened and an empty DISPLAY, as neither gives a
    // leading colon. A name such as ":1" is what x11ClientRect() later hands to xwininfo.
    if (!xDisplay.startsWith(QLatin1Char(':'))) {
        fail(QStringLiteral("KWin names no X11 display for Xwayland"));
        return;
    }
    // The suite's device, kept for the whole run, as a seat keeps its own.
    // KWin lets a program use it when it can read the program's file and
    // its process: a copy in the runtime folder, run as the desktop's user.
    const QString device = QDir(folder).filePath(QStringLiteral("ostrel_fakeinput"));
    if (!QFile::copy(fakeInput(), device)
        || !QFile::setPermissions(device, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                              | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup)) {
        fail(QStringLiteral("cannot copy the suite's input device"));
        return;
    }
    input = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandSocket);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    input->setProcessEnvironment(environment);
    input->setWorkingDirectory(folder);
    // Only the device's errors pass through to the suite's own error output; its standard output
    // stays a pipe, because tell() reads the answers there.
    input->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (asNobody) {
        // setpriv replaces itself with the device, so the pipes of this QProcess lead to the
        // device itself. With --pdeathsig the kernel ends the device if the suite dies without
        // reaching the destructor.
        input->start(QStringLiteral("setpriv"),
                     {QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(group),
                      QStringLiteral("--clear-groups"), QStringLiteral("--pdeathsig=TERM"), device});
    } else {
        input->start(device, QStringList());
    }
    // The empty command writes nothing and only waits for a line: the device must print "ok"
    // unasked once it is ready, or it counts as failed.
    if (!input->waitForStarted(startTimeout) || !tell(QString())) {
        fail(QStringLiteral("KWin takes no input from the suite"));
    }
}

KwinDesktop::~KwinDesktop()
{
    // Null when the constructor gave up before it came to the device.
    if (input != nullptr) {
        // The end of its input tells the device to finish. If it does not do so in time it is
        // killed, and the second wait collects it, since a QProcess should not be destroyed while
        // its program runs.
        input->closeWriteChannel();
        if (!input->waitForFinished(answerTimeout)) {
            input->kill();
            input->waitForFinished();
        }
    }
}

// The text is the body of a JavaScript function that must return a string on one line, because the
// answer is cut at the line break. JSON.stringify() keeps to this, as it escapes line breaks
// within window titles. Callers cannot tell a failure from a script that returned an empty string.
QByteArray KwinDesktop::script(const QString& text) const
{
    const QString name = QStringLiteral("ostrel-%1").arg(++scripts);
    // The log keeps all earlier answers, so each call needs a marker of its own. The space at the
    // end belongs to it: without it, the marker of answer 1 would also match that of answer 10.
    const QString marker = QStringLiteral("OSTREL-ANSWER-%1 ").arg(scripts);
    const QString file = name + QStringLiteral(".js");
    // Marker and text go into one arg() call, so a "%1" within the script's text is not taken for
    // a place to fill.
    if (!writeOwnFile(file, (QStringLiteral("print('%1' + (function() { %2 })());\n").arg(marker, text)).toUtf8())) {
        return {};
    }
    const QStringList bus{QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=%1/bus").arg(folder)};
    const auto call = [&](const QString& method, const QStringList& arguments) {
        // With --print-reply dbus-send waits for KWin's reply, so a script is loaded before
        // "start" is called. The results are not looked at below: a call that failed shows as an
        // answer that never comes.
        return run(QStringLiteral("dbus-send"),
                   QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                               QStringLiteral("--dest=org.kde.KWin"), QStringLiteral("/Scripting"),
                               QStringLiteral("org.kde.kwin.Scripting.") + method}
                       + arguments,
                   bus);
    };
    call(QStringLiteral("loadScript"),
         {QStringLiteral("string:") + QDir(folder).filePath(file), QStringLiteral("string:") + name});
    call(QStringLiteral("start"), {});
    QByteArray answer;
    waitUntil(
        [&] {
            const QByteArray all = readLog(log).toUtf8();
            const qsizetype at = all.lastIndexOf(marker.toUtf8());
            if (at < 0) {
                return false;
            }
            const qsizetype end = all.indexOf('\n', at);
            // If the 16 characters of "OSTREL-ANSWER-1 " are found at 100 and the line break at
            // 130, this takes 14 bytes from 116 on. The marker must stay plain ASCII, since its
            // length in characters is used here as a length in bytes.
            answer = all.mid(at + marker.size(), end < 0 ? -1 : end - at - marker.size());
            return true;
        },
        answerTimeout);
    // Done even when no answer came, so that scripts do not pile up in KWin over a run.
    call(QStringLiteral("unloadScript"), {QStringLiteral("string:") + name});
    return answer;
}

QRect KwinDesktop::workArea() const
{
    return rectOf(QJsonDocument::fromJson(
                      script(QStringLiteral("const a = workspace.clientArea(KWin.MaximizeArea, workspace.activeScreen,"
                                            " workspace.currentDesktop);"
                                            "return JSON.stringify([a.x, a.y, a.width, a.height]);")))
                      .array());
}

QList<DesktopSession::Window> KwinDesktop::windows() const
{
    // The sort runs from the lowest window to the highest and comes before the filter, so the
    // order of the list is itself the stacking that the loop below counts.
    const QByteArray facts = script(QStringLiteral(
        "const box = r => [r.x, r.y, r.width, r.height];"
        "const all = workspace.clientList().filter(c => c.frameGeometry);"
        "all.sort((a, b) => a.stackingOrder - b.stackingOrder);"
        "return JSON.stringify(all.filter(c => c.normalWindow || c.dialog)"
        ".map(c => ({title: c.caption, outer: box(c.frameGeometry), buffer: box(c.bufferGeometry),"
        "x11id: c.windowId || 0,"
        "focused: c.active, modal: c.modal, x11: !!c.windowId && !c.wayland, decorated: !c.noBorder,"
        "parent: c.transientFor ? c.transientFor.caption : ''})));"));
    QList<Window> all;
    const QJsonArray list = QJsonDocument::fromJson(facts).array();
    for (const QJsonValue& value : list) {
        const QJsonObject fact = value.toObject();
        Window one;
        one.title = fact.value(QLatin1String("title")).toString();
        one.outer = rectOf(fact.value(QLatin1String("outer")));
        one.x11 = fact.value(QLatin1String("x11")).toBool();
        // KWin 5.27's scripts tell no client area: a Wayland window's is the
        // buffer that the program draws, an X11 window's is the X server's.
        one.client = rectOf(fact.value(QLatin1String("buffer")));
        // The script puts 0 where KWin knows no X11 id, because JSON.stringify() would drop an
        // undefined value.
        const qint64 id = fact.value(QLatin1String("x11id")).toInteger();
        if (one.x11 && id != 0) {
            one.client = x11ClientRect(xDisplay, static_cast<quint32>(id));
        }
        one.focused = fact.value(QLatin1String("focused")).toBool();
        one.modal = fact.value(QLatin1String("modal")).toBool();
        one.decorated = fact.value(QLatin1String("decorated")).toBool();
        // The parent is known by its caption alone; the text is empty for a window that has none.
        one.transientFor = fact.value(QLatin1String("parent")).toString();
        // Counts only the windows that the script kept: if KWin's orders are 0, 1, 2 and 3 and a
        // panel has 1, the other three get 0, 1 and 2, with 2 on top.
        one.stacking = static_cast<int>(all.size());
        all.append(one);
    }
    return all;
}

// The point counts from the client area's upper left corner, and the device gets it in the
// desktop's coordinates: a client area at (100, 80) and the point (10, 20) make "click 110 100".
// Nothing is sent when no window has the title.
bool KwinDesktop::clickInto(const QString& title, QPoint where)
{
    const std::optional<Window> target = window(title);
    return target && tell(QStringLiteral("click %1 %2\n")
                              .arg(target->client.x() + where.x())
                              .arg(target->client.y() + where.y()));
}

// Return sends 28 and any other Key sends 1, so a further key needs a case of its own here.
bool KwinDesktop::pressKey(Key key)
{
    // The keys' evdev codes.
    return tell(QStringLiteral("key %1\n").arg(key == Key::Return ? 28 : 1));
}

// Commands and answers go strictly in turn. A command must end with a line break and bring exactly
// one line back, since a second line would be taken for the answer to the next command.
bool KwinDesktop::tell(const QString& command)
{
    if (input == nullptr) {
        return false;
    }
    if (!command.isEmpty() && (input->write(command.toLatin1()) < 0 || !input->waitForBytesWritten(answerTimeout))) {
        return false;
    }
    // One read may bring only part of a line, hence the loop. The wait also fails when the device
    // has ended, so a dead device does not hold the suite up for the full time.
    while (!input->canReadLine()) {
        if (!input->waitForReadyRead(answerTimeout)) {
            return false;
        }
    }
    return input->readLine().trimmed() == "ok";
}

bool KwinDesktop::shoot(const QString& pngPath)
{
    // KWin's own shot, with every window and the decorations that it
    // draws, taken by the suite's program as the desktop's user, whose bus
    // it is; a copy in the runtime folder, which that user can reach. (The
    // X server's root window is no stand-in: a rootless Xwayland gives no
    // pixels of it.)
    const QString taker = QDir(folder).filePath(QStringLiteral("ostrel_kwinshot"));
    // QFile::copy() does not overwrite, so the copy made for the first shot is used again for
    // later ones.
    if (shotTaker().isEmpty() || (!QFile::exists(taker) && !QFile::copy(shotTaker(), taker))
        || !QFile::setPermissions(taker, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                             | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup)) {
        return false;
    }
    const QString own = nextShotFile();
    // The program's own result is not looked at; whether there is a shot is left to takeShot().
    run(taker, {own},
        {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=%1/bus").arg(folder),
         QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("ASAN_OPTIONS=detect_leaks=0")});
    return takeShot(own, pngPath);
}
