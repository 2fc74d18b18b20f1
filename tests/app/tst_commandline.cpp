/*
 * Checks how the program answers "--help" and "--version", at two levels. requestOf is called
 * directly with argument lists, which is quick and covers the order and spelling of arguments. The
 * built program is then run as a process of its own through runProgram, with no display in its
 * environment, and its exit code and both output streams are compared. The last test shows the
 * opposite case, where the toolkit gets an argument and refuses it.
 */
#include "app/commandline.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

// "--help" and "--version" are answered with a text before the toolkit looks
// for a display; every other argument stays the toolkit's.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void requestOfTheArguments_data();
    void requestOfTheArguments();
    void answeredWithoutADisplay_data();
    void answeredWithoutADisplay();
    void otherArgumentsAreTheToolkits();
};

namespace {

// The defaults describe a failed run, so a Run that was never filled in cannot pass for a normal
// exit with code 0.
struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString out;
    QString err;
};

// The program as a user starts it in a terminal without a display: no X or
// Wayland display and no platform chosen in the environment.
Run runProgram(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QLatin1String(name));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(OSTREL_PROGRAM), arguments);
    Run run;
    // False after 60 seconds without an end, and also when the program could not be started. The
    // second wait lets the killed process end before its QProcess is destroyed, and the caller
    // gets the defaults.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The line break belongs to it, so a comparison with the start of the output also checks that
// nothing follows the version on its line.
const QString versionLine = QStringLiteral("Ostrel " OSTREL_VERSION "\n");

} // namespace

void TestCommandLine::requestOfTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineRequest>("request");
    QTest::newRow("no argument") << QStringList{"ostrel"} << CommandLineRequest::Start;
    QTest::newRow("help") << QStringList{"ostrel", "--help"} << CommandLineRequest::Help;
    QTest::newRow("version") << QStringList{"ostrel", "--version"} << CommandLineRequest::Version;
    // The value "Fusion" stands between the option and the request, so the search may not stop at
    // the first argument that is not a request.
    QTest::newRow("after a Qt option") << QStringList{"ostrel", "-style", "Fusion", "--version"}
                                       << CommandLineRequest::Version;
    QTest::newRow("the first of both decides") << QStringList{"ostrel", "--version", "--help"}
                                               << CommandLineRequest::Version;
    QTest::newRow("Qt options only") << QStringList{"ostrel", "-style", "Fusion", "-reverse"}
                                     << CommandLineRequest::Start;
    // Only the exact spelling with two dashes counts: neither a longer word nor a single dash is a
    // request.
    QTest::newRow("a near miss") << QStringList{"ostrel", "--helpme", "-help", "-version"}
                                 << CommandLineRequest::Start;
    // The first entry is the name the program was called by, and is not looked at even if it reads
    // like a request.
    QTest::newRow("the program's own name") << QStringList{"--help"} << CommandLineRequest::Start;
}

void TestCommandLine::requestOfTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineRequest, request);
    QCOMPARE(requestOf(arguments), request);
}

void TestCommandLine::answeredWithoutADisplay_data()
{
    // In the platform's own notation, as the help is expected to print it: on a line of its own,
    // indented by two spaces.
    const QString folder = QDir::toNativeSeparators(QFileInfo(QStringLiteral(OSTREL_PROGRAM)).absolutePath());
    // The help names the toolkit's options that this desktop has, and none
    // of another's.
#ifdef Q_OS_WIN
    const QStringList desktopOptions{"-style NAME", "-platform windows:darkmode=2", "-platform windows:darkmode=0"};
    const QStringList otherOptions{"xcb", "wayland", "-display"};
#else
    const QStringList desktopOptions{"-style NAME", "-platform NAME", "xcb", "wayland", "-display ANZEIGE"};
    const QStringList otherOptions{"darkmode"};
#endif
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("untold");
    QTest::newRow("version") << QStringList{"--version"} << QStringList{versionLine} << QStringList{};
    // Without a display the xcb platform could not start, so a normal answer shows that the
    // request was met before the platform was loaded.
    QTest::newRow("version after a Qt option") << QStringList{"-platform", "xcb", "--version"}
                                               << QStringList{versionLine} << QStringList{};
    QTest::newRow("help") << QStringList{"--help"}
                          << QStringList{versionLine, "Spielleiter einer GURPS-Runde", "char0.dat bis char9.dat",
                                         "  " + folder + "\n", "--version"}
                                 + desktopOptions
                          << otherOptions;
}

void TestCommandLine::answeredWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, told);
    QFETCH(QStringList, untold);
    const Run run = runProgram(arguments);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);
    // Even a mere warning of the toolkit on the error stream fails the row.
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QVERIFY(run.out.startsWith(versionLine));
    for (const QString& text : told) {
        QVERIFY2(run.out.contains(text), qPrintable(QStringLiteral("%1 not in:\n%2").arg(text, run.out)));
    }
    for (const QString& text : untold) {
        QVERIFY2(!run.out.contains(text), qPrintable(QStringLiteral("%1 in:\n%2").arg(text, run.out)));
    }
    // A single expected text marks the version rows, whose output must be that line and nothing
    // more; the help row expects several texts and is only searched for them.
    if (told.size() == 1) {
        QCOMPARE(run.out, versionLine);
    }
}

void TestCommandLine::otherArgumentsAreTheToolkits()
{
    // The toolkit takes the platform from the command line and refuses one it lacks.
    const Run run = runProgram({QStringLiteral("-platform"), QStringLiteral("nonesuch")});
    // Either kind of end counts as a refusal, as Qt aborts the process when it finds no platform
    // to load. A run that timed out would pass here too, but its empty error text fails the next
    // check.
    QVERIFY(run.exitStatus != QProcess::NormalExit || run.exitCode != 0);
    QVERIFY2(run.err.contains(QStringLiteral("nonesuch")), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

// The test needs no display itself: it only starts processes and compares texts, so an application
// object without a GUI is enough.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
