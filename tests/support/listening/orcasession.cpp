/*
 * Runs the program under Orca on a real display and collects what Orca says as text. The
 * constructor brings up speech-dispatcher, which appends each utterance to a file, then Orca, then
 * a dbus-monitor on the accessibility bus. Keys go out through the display; keyEvent waits until
 * the monitor shows that the program handed the key to Orca and got an answer, and settle waits
 * for silence, so that press, type and startProgram return the utterances that belong to them. The
 * first failure stays in error, after which startProgram and press do nothing.
 */
#include "orcasession.h"

#include "processes.h"

#include "realdisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <signal.h>
#include <sys/prctl.h>

#include <functional>

namespace {

constexpr int startTimeout = 60000;  // ms; Orca and the program start under the sanitizers of the others
constexpr int answerTimeout = 20000; // ms for a key to be handed over, or for everything to go quiet
constexpr int quietFor = 400;        // ms without speech, bus traffic or work of the screen reader
constexpr double handOffLimit = 0.1; // s; Qt lets a key through unseen after that
constexpr int shortcutTimeout = 1500; // ms for a key that a shortcut may have taken

// Held down, these make the next key a possible shortcut.
const QStringList commandModifiers = {QStringLiteral("alt"), QStringLiteral("ctrl")};
// The two bytes that the printf in startSpeech puts after each utterance, 036 in octal being 0x1e;
// readSpeech removes exactly these two, so the places change together.
constexpr char utteranceEnd[] = "\x1e\n";

// The text that the program's main window is heard by once it has come up.
const QString mainWindowHeard = QStringLiteral("Ostrel® - G.U.R.P.S. Tool Rahmen.");

QString firstExisting(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

// Replaces what the file held; a short write counts as a failure, not only a file that cannot be
// opened.
bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// The interpreter that the installed Orca names in its first line, which
// is the one that has Orca's modules.
QString orcasPython()
{
    QFile launcher(QStandardPaths::findExecutable(QStringLiteral("orca")));
    if (!launcher.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray first = launcher.readLine().trimmed();
    // Drops the interpreter's arguments: "#!/usr/bin/python3 -s" gives "/usr/bin/python3". A
    // launcher without such a line gives an empty string, which startScreenReader reports as Orca
    // not being installed.
    return first.startsWith("#!") ? QString::fromLocal8Bit(first.mid(2)).section(QLatin1Char(' '), 0, 0)
                                  : QString();
}

// The chord that press takes for a character: 'a' stays "a", and 'A' becomes "shift+a", which
// press splits at the plus sign. A character without an entry here, such as 'ä' or '+', gives an
// empty string, and type then fails.
QString keyName(QChar c)
{
    if (c.isDigit() || (c.isLetter() && c.isLower() && c.unicode() < 128)) {
        return QString(c);
    }
    if (c.isLetter() && c.isUpper() && c.unicode() < 128) {
        return QStringLiteral("shift+") + c.toLower();
    }
    switch (c.unicode()) {
    case u',':
        return QStringLiteral("comma");
    case u' ':
        return QStringLiteral("space");
    case u'-':
        return QStringLiteral("minus");
    case u'.':
        return QStringLiteral("period");
    default:
        return {};
    }
}

} // namespace

OrcaSession::OrcaSession(RealDisplay& server)
    : display(server)
{
    // Started before anything else, since lastBusMessage holds times of this clock and settle
    // compares against it.
    clock.start();
    // The locale is tried only in a desktop that came up; either way the reason stands in
    // desktop.failure().
    if (!desktop.failure().isEmpty() || !desktop.useGermanLocale()) {
        fail(desktop.failure());
        return;
    }
    for (const char* folder : {"speech/modules", "orca", "program"}) {
        QDir().mkpath(scratch(QLatin1String(folder)));
    }
    // A key stays down while keyEvent waits for quiet. With repeat on, it would send further
    // presses meanwhile, and their hand-offs and speech would be mixed up with those of the key
    // asked for.
    if (!display.setKeyRepeat(false)) {
        fail(display.failure());
        return;
    }
    // The order matters: startSpeech sets the speech server's address that Orca inherits, and
    // Orca's greeting proves that speech works before the monitor is attached.
    if (startSpeech() && startScreenReader()) {
        startBusMonitor();
    }
}

OrcaSession::~OrcaSession()
{
    // Goes first because it settles, which reads Orca's processor time and speech while Orca is
    // still running.
    stopProgram();
    // The screen reader says goodbye and leaves; the buses take the
    // accessibility bus and its registry with them.
    for (std::unique_ptr<QProcess>* process : {&screenReader, &monitor, &speech}) {
        // The screen reader is first in the list, so the speech server is still there for its last
        // words. A process that was never started or has already ended is skipped.
        if (*process == nullptr || (*process)->state() == QProcess::NotRunning) {
            continue;
        }
        (*process)->terminate();
        if (!(*process)->waitForFinished(5000)) {
            (*process)->kill();
            (*process)->waitForFinished(5000);
        }
    }
}

bool OrcaSession::fail(const QString& why)
{
    if (error.isEmpty()) {
        error = why;
    }
    return false;
}

// The caller owns the process returned, which is never null, even when it did not start: that
// shows only in error, so callers check error before they report success. The environment is
// copied here, so a variable must be set in desktop before the launch that needs it. With a log
// name, both output channels go to that file and cannot be read from the process any more.
QProcess* OrcaSession::launch(const QString& executable, const QStringList& arguments, const QString& log)
{
    auto* process = new QProcess;
    process->setProcessEnvironment(desktop.environment());
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    if (!log.isEmpty()) {
        process->setStandardOutputFile(scratch(log));
        process->setStandardErrorFile(scratch(log));
    }
    process->start(executable, arguments);
    if (!process->waitForStarted(startTimeout)) {
        fail(QStringLiteral("%1 does not start: %2").arg(executable, process->errorString()));
    }
    return process;
}

bool OrcaSession::waitFor(const std::function<bool()>& condition, int timeout)
{
    // What is said meanwhile is read at each look, for conditions on the speech.
    return waitUntil(
        [this, &condition] {
            readSpeech();
            return condition();
        },
        timeout);
}

bool OrcaSession::startSpeech()
{
    const QString modules = firstExisting({QStringLiteral("/usr/lib/speech-dispatcher-modules"),
                                           QStringLiteral("/usr/lib/x86_64-linux-gnu/speech-dispatcher-modules"),
                                           QStringLiteral("/usr/libexec/speech-dispatcher-modules")});
    if (modules.isEmpty()) {
        return fail(QStringLiteral("speech-dispatcher's output modules are not installed"));
    }
    // Each message as it reaches the synthesizer, whole: no splitting at
    // full stops, no recoding from UTF-8, ended by a record separator.
    const QString spoken = scratch(QStringLiteral("spoken.txt"));
    writeFile(spoken, {});
    // The backslashes are read twice, by C++ and by the configuration's reader, so that printf at
    // last gets \036 and \n and writes the bytes of utteranceEnd. The file is only ever appended
    // to, which lets readSpeech go on from the offset it has reached.
    const QByteArray module = QByteArrayLiteral("GenericExecuteSynth \"printf '%s\\\\036\\\\n' \\'$DATA\\' >> ") +
                              spoken.toLocal8Bit() + QByteArrayLiteral("\"\n"
                                                                       "GenericMaxChunkLength 100000\n"
                                                                       "GenericDelimiters \"`\"\n"
                                                                       "GenericLanguage \"de\" \"de\" \"utf-8\"\n"
                                                                       "AddVoice \"de\" \"MALE1\" \"file\"\n"
                                                                       "DefaultVoice \"file\"\n");
    // The module still opens a sound device; libao's null device takes it.
    const QByteArray configuration = QByteArrayLiteral("LogLevel 3\n"
                                                       "AudioOutputMethod \"libao\"\n"
                                                       "AddModule \"file\" \"sd_generic\" \"file.conf\"\n"
                                                       "DefaultModule file\n"
                                                       "LanguageDefaultModule \"de\" \"file\"\n"
                                                       "DefaultLanguage \"de\"\n");
    // The first file lies in the folder that HOME names for the session, where libao looks for a
    // user's settings; the other two lie where --config-dir points.
    if (!writeFile(scratch(QStringLiteral("home/.libao")), "default_driver=null\n") ||
        !writeFile(scratch(QStringLiteral("speech/modules/file.conf")), module) ||
        !writeFile(scratch(QStringLiteral("speech/speechd.conf")), configuration)) {
        return fail(QStringLiteral("cannot write speech-dispatcher's configuration"));
    }
    const QString socket = scratch(QStringLiteral("run/speechd.sock"));
    speech.reset(launch(QStringLiteral("speech-dispatcher"),
                        {QStringLiteral("--run-single"), QStringLiteral("--config-dir"),
                         scratch(QStringLiteral("speech")), QStringLiteral("--module-dir"), modules,
                         QStringLiteral("--log-dir"), scratch(QStringLiteral("speech")), QStringLiteral("--communication-method"),
                         QStringLiteral("unix_socket"), QStringLiteral("--socket-path"), socket,
                         QStringLiteral("--timeout"), QStringLiteral("0")},
                        QStringLiteral("speech-dispatcher.log")));
    // A started process does not listen yet; the socket's file appearing is the sign that clients
    // can connect.
    if (!waitFor([&socket] { return QFileInfo::exists(socket); }, startTimeout)) {
        return fail(QStringLiteral("speech-dispatcher does not listen"));
    }
    // Set before Orca is launched, so that Orca speaks to this server and not to one of the
    // user's.
    desktop.setVariable(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + socket);
    return error.isEmpty();
}

bool OrcaSession::startScreenReader()
{
    const QString python = orcasPython();
    if (python.isEmpty()) {
        return fail(QStringLiteral("Orca is not installed"));
    }
    QStringList arguments{QStringLiteral(OSTREL_ORCA_LAUNCHER), scratch(QStringLiteral("orca"))};
    // Orca's debug log is asked for only when the scratch folder is kept, since it would otherwise
    // be deleted with it.
    if (qEnvironmentVariableIsSet("OSTREL_LISTEN_KEEP")) {
        arguments << scratch(QStringLiteral("orca-debug.log"));
    }
    screenReader.reset(launch(python, arguments, QStringLiteral("orca.log")));
    const QString greeting = QStringLiteral("Bildschirmleser an.");
    // The list's contains compares whole utterances, so the greeting has to be spoken exactly like
    // this and on its own.
    if (!waitFor([this, &greeting] { return heard.contains(greeting); }, startTimeout)) {
        return fail(QStringLiteral("Orca does not speak; it said %1").arg(heard.join(QStringLiteral(" | "))));
    }
    // Only once Orca has been heard is it announced, so a program that then turns accessibility on
    // meets a screen reader that already answers.
    if (!desktop.announceScreenReader()) {
        return fail(desktop.failure());
    }
    return error.isEmpty();
}

bool OrcaSession::startBusMonitor()
{
    const QString address = desktop.accessibilityBusAddress();
    if (address.isEmpty()) {
        return fail(QStringLiteral("the accessibility bus gives no address"));
    }
    // Not started through launch, because its output has to come through the pipe to readMonitor.
    // The connection is made before the start, so that no output goes by unread.
    monitor.reset(new QProcess);
    monitor->setProcessEnvironment(desktop.environment());
    monitor->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QObject::connect(monitor.get(), &QProcess::readyReadStandardOutput, monitor.get(), [this] { readMonitor(); });
    monitor->start(QStringLiteral("dbus-monitor"), {QStringLiteral("--address"), address});
    // A started monitor may not be attached yet. The first message line it prints sets
    // lastBusMessage and proves that it sees the bus; without this wait, the hand-offs of early
    // keys could be missed.
    if (!monitor->waitForStarted(startTimeout) ||
        !waitFor([this] { return lastBusMessage > 0; }, startTimeout)) {
        return fail(QStringLiteral("dbus-monitor does not watch the accessibility bus"));
    }
    return true;
}

// Pairs each NotifyListenersSync call, by which the program hands a key to the screen reader, with
// its reply, and checks how long that took. It runs from the event loop whenever the monitor has
// printed something, so waits that depend on it must let events through.
void OrcaSession::readMonitor()
{
    // Only the first line of each message starts at its left edge.
    static const QRegularExpression call(
        QStringLiteral("^method call time=([0-9.]+) sender=(\\S+) -> \\S+ serial=(\\d+) .*member=NotifyListenersSync"));
    static const QRegularExpression answer(
        QStringLiteral("^(?:method return|error) time=([0-9.]+) sender=\\S+ -> destination=(\\S+) .*reply_serial=(\\d+)"));
    const QByteArray fresh = monitor->readAllStandardOutput();
    if (qEnvironmentVariableIsSet("OSTREL_LISTEN_KEEP")) {
        QFile kept(scratch(QStringLiteral("a11y-bus.log")));
        if (kept.open(QIODevice::Append)) {
            kept.write(fresh);
        }
    }
    unreadMonitor += fresh;
    qsizetype end = 0;
    // Output comes in arbitrary pieces: only complete lines are taken, and an unfinished one stays
    // in unreadMonitor until its rest arrives.
    while ((end = unreadMonitor.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(unreadMonitor.left(end));
        unreadMonitor.remove(0, end + 1);
        if (line.isEmpty() || line.front().isSpace()) {
            continue;
        }
        // Any message counts here, not just key hand-offs, since settle wants the whole bus quiet.
        lastBusMessage = clock.elapsed();
        if (const QRegularExpressionMatch sent = call.match(line); sent.hasMatch()) {
            // Kept under the call's serial, which the reply repeats as reply_serial. Serials are
            // numbered per sender, so the caller is kept as well and compared with the reply's
            // destination below; otherwise the reply to another program's call could pass for this
            // one.
            pendingHandOffs.insert(sent.captured(3), {sent.captured(2), sent.captured(1).toDouble()});
            continue;
        }
        const QRegularExpressionMatch back = answer.match(line);
        // A line that is no reply and a reply to some other call both end up at cend, so the one
        // test below covers them.
        const auto pending = back.hasMatch() ? pendingHandOffs.constFind(back.captured(3)) : pendingHandOffs.cend();
        if (pending == pendingHandOffs.cend() || pending->caller != back.captured(2)) {
            continue;
        }
        // Both times are the monitor's own stamps, so a delay in reading its output does not
        // count. A call at 100.00 answered at 100.03 took 0.03 s and passes; one answered at
        // 100.15 exceeds the limit of 0.1 and is reported as 150 ms.
        const double took = back.captured(1).toDouble() - pending->sentAt;
        if (line.startsWith(QLatin1String("error"))) {
            fail(QStringLiteral("the screen reader did not take a key: %1").arg(line));
        } else if (took > handOffLimit) {
            fail(QStringLiteral("the screen reader took %1 ms for a key; the program let it through unseen")
                     .arg(qRound(took * 1000)));
        }
        // Refused and late hand-offs are counted too: the key did arrive, and keyEvent need not
        // wait for it any longer.
        pendingHandOffs.erase(pending);
        ++answeredHandOffs;
    }
}

void OrcaSession::readSpeech()
{
    QFile file(scratch(QStringLiteral("spoken.txt")));
    // speechRead is the number of bytes taken so far, so a file that is no longer than that holds
    // nothing new.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= speechRead) {
        return;
    }
    file.seek(speechRead);
    const QByteArray fresh = file.readAll();
    speechRead += fresh.size();
    // The synthesizer's shell may be in the middle of a write, so a piece without its end mark
    // waits for the next look. Decoding only whole utterances also keeps a UTF-8 character from
    // being cut in two.
    unreadSpeech += fresh;
    qsizetype end = 0;
    while ((end = unreadSpeech.indexOf(utteranceEnd)) >= 0) {
        heard.append(QString::fromUtf8(unreadSpeech.left(end)));
        // Removes the text and the two bytes of the mark: for "Datei" the mark is found at 5, and
        // 7 bytes go.
        unreadSpeech.remove(0, end + 2);
    }
}

// User and system time together, in clock ticks. Only a change between two looks matters to
// settle, so 0 for a process that is missing or cannot be read is harmless there.
qint64 OrcaSession::screenReaderCpuTime() const
{
    if (screenReader == nullptr) {
        return 0;
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(screenReader->processId()));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // After the command's name in parentheses: state, then eleven fields up
    // to the user and system times.
    const QByteArray line = stat.readAll();
    // The command's name may itself contain a parenthesis or a space, hence the search for the
    // last one. Two characters on, the state is field 0, which makes user time field 11 and system
    // time field 12.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : 0;
}

// Returns once Orca has used no processor time, nothing new was spoken and the bus was silent, all
// for quietFor. Speech alone would not do, as Orca may still be working on its next utterance. It
// takes at least 400 ms even when all is quiet already, and fails after answerTimeout.
bool OrcaSession::settle()
{
    QDeadlineTimer deadline(answerTimeout);
    QElapsedTimer still;
    still.start();
    qint64 work = screenReaderCpuTime();
    qsizetype said = heard.size();
    qint64 speechBytes = speechRead;
    while (true) {
        // Lets events through while it waits, without which readMonitor would not run and
        // lastBusMessage would stand still.
        QTest::qWait(20);
        readSpeech();
        const qint64 nowWork = screenReaderCpuTime();
        // Bytes are compared as well as utterances, so the beginning of an utterance whose end
        // mark is still to come also counts as noise.
        if (nowWork != work || speechRead != speechBytes || heard.size() != said) {
            work = nowWork;
            speechBytes = speechRead;
            said = heard.size();
            still.restart();
        }
        if (still.elapsed() >= quietFor && clock.elapsed() - lastBusMessage >= quietFor) {
            return true;
        }
        if (deadline.hasExpired()) {
            return fail(QStringLiteral("the screen reader and the program do not go quiet"));
        }
    }
}

QStringList OrcaSession::heardSince(qsizetype first) const
{
    return heard.mid(first);
}

// Returns what was heard from the call until the program has settled: an empty list after an
// earlier failure or when the program cannot be copied or started, and what was heard so far when
// its main window stays unheard.
QStringList OrcaSession::startProgram(const QString& executable)
{
    const qsizetype first = heard.size();
    if (!error.isEmpty()) {
        return {};
    }
    QDir folder(scratch(QStringLiteral("program")));
    // Files left by an earlier run go, so that they do not influence this one; the copy of the
    // program itself stays, and so do subfolders.
    for (const QString& file : folder.entryList(QDir::Files)) {
        if (file != QFileInfo(executable).fileName()) {
            folder.remove(file);
        }
    }
    const QString copy = folder.filePath(QFileInfo(executable).fileName());
    // The copy is made once per session and used again at later starts. Running it there, with
    // that folder as working directory, keeps what it writes next to itself inside the scratch
    // folder.
    if (!QFileInfo::exists(copy) && !QFile::copy(executable, copy)) {
        fail(QStringLiteral("cannot copy %1 into the session").arg(executable));
        return {};
    }
    // programOutput thus covers the latest start only, and can still be read after stopProgram.
    programLog.clear();
    program.reset(new QProcess);
    QProcessEnvironment programEnvironment = desktop.environment();
    // Orca and xdotool need real windows on the X display. The variable goes into a copy of the
    // environment, so the session's other programs do not get it.
    programEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program->setProcessEnvironment(programEnvironment);
    program->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Qt's warnings go to standard error; merged, they pass through the one handler below.
    program->setProcessChannelMode(QProcess::MergedChannels);
    program->setWorkingDirectory(folder.path());
    QObject::connect(program.get(), &QProcess::readyReadStandardOutput, program.get(), [this] {
        programLog += program->readAllStandardOutput();
        // Searches the whole log, not the latest piece, so a word split between two reads is still
        // found. Finding it again later changes nothing, as fail keeps its first reason.
        if (programLog.contains("keyEventError")) {
            fail(QStringLiteral("the program let a key through unseen: %1").arg(QString::fromLocal8Bit(programLog)));
        }
    });
    program->start(copy, {});
    if (!program->waitForStarted(startTimeout)) {
        fail(QStringLiteral("the program does not start: %1").arg(program->errorString()));
        return {};
    }
    if (!waitFor([this, first] { return heardSince(first).contains(mainWindowHeard); }, startTimeout)) {
        fail(QStringLiteral("the program's main window is not heard; heard %1")
                 .arg(heardSince(first).join(QStringLiteral(" | "))));
        return heardSince(first);
    }
    // The window's name is not the last thing spoken at a start; waiting for quiet puts the rest
    // into this list and not into that of the first key.
    settle();
    return heardSince(first);
}

QString OrcaSession::programFolder() const
{
    return scratch(QStringLiteral("program"));
}

QString OrcaSession::scratch(const QString& name) const
{
    return desktop.folder(name);
}

bool OrcaSession::waitForProgramEnd(int timeout)
{
    // True at once when no program was started or it has already ended; otherwise false means that
    // the time ran out.
    return program == nullptr || program->state() == QProcess::NotRunning ||
           waitFor([this] { return program->state() == QProcess::NotRunning; }, timeout);
}

void OrcaSession::stopProgram()
{
    if (program == nullptr) {
        return;
    }
    if (program->state() != QProcess::NotRunning) {
        program->terminate();
        if (!program->waitForFinished(10000)) {
            program->kill();
            program->waitForFinished(5000);
        }
    }
    program.reset();
    // Whatever Orca says about the vanished window is heard now and does not fall into the next
    // start's list.
    settle();
}

QString OrcaSession::programOutput() const
{
    return QString::fromLocal8Bit(programLog);
}

bool OrcaSession::keyEvent(const QString& key, bool down, bool mayBeShortcut)
{
    // Read before the key goes out, so that the answer to this key is sure to raise the count
    // above it.
    const int before = answeredHandOffs;
    if (!(down ? display.pressKey(key) : display.releaseKey(key))) {
        return fail(QStringLiteral("xdotool cannot send %1").arg(key));
    }
    // A key that a shortcut takes (Alt with a menu's letter) never reaches
    // the program's widgets, and so is never handed on; every other key is.
    const bool handedOn = waitFor([this, before] { return answeredHandOffs > before; },
                                  mayBeShortcut ? shortcutTimeout : answerTimeout);
    // A key may close the program, which then has no chance to hand it on, so a missing answer is
    // no failure in that case.
    const bool programEnded = program == nullptr || program->state() == QProcess::NotRunning;
    if (!handedOn && !mayBeShortcut && !programEnded) {
        return fail(QStringLiteral("%1 %2 never reached the screen reader through the program")
                        .arg(key, down ? QStringLiteral("down") : QStringLiteral("up")));
    }
    // Waits even when a shortcut took the key, since what the shortcut opened is still to be
    // spoken.
    return settle();
}

// Presses the keys from left to right and releases them in reverse, as a hand does. In "alt+d" the
// d may be a shortcut and gets the short wait, while alt itself must be handed on; in "shift+a"
// neither may be a shortcut, because only the first key is looked up among commandModifiers.
QStringList OrcaSession::press(const QString& chord)
{
    const qsizetype first = heard.size();
    if (!error.isEmpty()) {
        return {};
    }
    const QStringList keys = chord.split(QLatin1Char('+'));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keyEvent(keys[i], true, i > 0 && commandModifiers.contains(keys.front()));
    }
    // Goes through all the keys even if a press failed, so that no modifier stays down on the
    // display.
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        keyEvent(*key, false, false);
    }
    return heardSince(first);
}

// Each character is a chord of its own and settles before the next, so the utterances come back in
// typing order. At a character without a key it stops and returns what was heard so far; the
// characters before it have already reached the program.
QStringList OrcaSession::type(const QString& text)
{
    QStringList all;
    for (const QChar c : text) {
        const QString key = keyName(c);
        if (key.isEmpty()) {
            fail(QStringLiteral("no key for %1").arg(c));
            return all;
        }
        all += press(key);
    }
    return all;
}
