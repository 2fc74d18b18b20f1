/*
 * Tests the finished package from outside, by running its program and scripts and reading its
 * files. run() starts each command and gathers exit code and output, sessionOf() points the
 * scripts at a scratch home, and execArguments() and entryValue() read the written menu entry back
 * as a desktop would. The tests that write do so in temporary folders, on copies of the package,
 * so neither the package nor the user's own menu changes. The paths of the package, its archive,
 * the built program and the sources come in as macros from the build.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The package as a new user meets it: one folder in the archive, with the
// program stripped, its fonts and their licence, a German text for the user
// and the two commands that put it into the desktop's menu and take it out
// again; and the installing steps of the README, run as typed.
class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void archiveHoldsOneFolder();
    void folderHolds_data();
    void folderHolds();
    void fontsComeFromTheDistribution();
    void programIsStrippedAndItsDebugInformationKept();
    void textForTheUser_data();
    void textForTheUser();
    void packagedProgramAnswers();
    void menuEntryNamesTheProgram_data();
    void menuEntryNamesTheProgram();
    void menuEntryRefusesAPathItCannotWrite();
    void readmeStepsWorkAsTyped();
};

namespace {

struct Run
{
    // Stays -1 when a program does not start, crashes or runs too long, so such a run matches
    // neither the 0 nor the 1 that the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end, without a display, in the given environment.
Run run(const QString& program, const QStringList& arguments, QProcessEnvironment environment = {},
        const QString& workingFolder = {})
{
    // An empty environment stands for the one of the test itself, so a caller cannot ask for a
    // truly empty one.
    if (environment.isEmpty()) {
        environment = QProcessEnvironment::systemEnvironment();
    }
    // Without these variables a child finds no display, nor the platform plugin that the test run
    // may have been told to use.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QLatin1String(name));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    // An empty folder leaves the child in the test's own working folder.
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    Run result;
    // Waits up to two minutes. A program that failed to start also ends up here, since
    // waitForFinished() gives false for it. The wait after kill() lets the child end before the
    // QProcess is destroyed.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("did not end by itself: ") + process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

const QString package = QStringLiteral(OSTREL_PACKAGE);

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // The marker sets a missing file apart from an empty one. Two missing files give equal bytes,
    // so a comparison needs one side that is known to exist.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A user's session: a home of its own, the data folder left to its default
// or set, as the desktop sets it.
QProcessEnvironment sessionOf(const QString& home, const QString& data = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    // An inherited value would send the scripts to the real user's data folder. Without it the
    // default is .local/share below HOME.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    if (!data.isEmpty()) {
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    }
    return environment;
}

// The arguments that a desktop takes from an Exec value, by the rules of
// desktop entries: first the escapes of every string value, then the
// quoting of arguments, then "%%" for a "%".
QStringList execArguments(const QString& value)
{
    // Two passes, because the entry is escaped twice. The value "a\\$b" in quotes becomes "a\$b"
    // in the first pass, and the second, inside the quotes, takes the backslash off the dollar
    // sign: the argument is a$b. Doing both in one pass would end one escape too early.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            // For any other character the backslash is dropped and the character kept, which also
            // covers the doubled backslash. A lone backslash at the very end is kept as it is.
            unescaped += next == u's'   ? QChar(u' ')
                         : next == u'n' ? QChar(u'\n')
                         : next == u't' ? QChar(u'\t')
                         : next == u'r' ? QChar(u'\r')
                                        : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString argument;
    // Tells "no argument yet" from an empty one: a pair of quotes with nothing inside counts as an
    // argument, a run of blanks does not.
    bool inArgument = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (c == u'"') {
            inArgument = true;
            // Stops on the closing quote, which the outer loop then steps over. Text that touches
            // the quotes joins the same argument, so a"b c"d gives the single argument ab cd.
            for (++i; i < unescaped.size() && unescaped[i] != u'"'; ++i) {
                if (unescaped[i] == u'\\' && i + 1 < unescaped.size()) {
                    ++i;
                }
                argument += unescaped[i];
            }
        } else if (c == u' ') {
            if (inArgument) {
                arguments.append(argument);
            }
            argument.clear();
            inArgument = false;
        } else {
            argument += c;
            inArgument = true;
        }
    }
    // The last argument has no blank behind it to end it.
    if (inArgument) {
        arguments.append(argument);
    }
    for (QString& each : arguments) {
        // Done after the splitting, on each finished argument.
        each.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return arguments;
}

// The value of the key in the desktop entry.
QString entryValue(const QString& entry, const QString& key)
{
    // The anchor keeps "Exec" from matching inside "TryExec=", and the "=" right behind the key
    // passes over translated keys such as "Name[de]". A missing key gives an empty string.
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(key) +
                                      QStringLiteral("=(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(bytesOf(entry))).captured(1);
}

// The files below the folder, by their paths relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Lists files, hidden ones included, but no folders, so empty folders left behind do not count
    // in the comparisons below.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(folder).relativeFilePath(it.next()));
    }
    // The iterator promises no order; sorting makes two lists comparable.
    files.sort();
    return files;
}

// The package's icons, as paths below share/icons.
QStringList packageIcons()
{
    return filesBelow(package + QStringLiteral("/share/icons"));
}

// A copy of the unpacked package in a folder of the given name.
bool copyPackageTo(const QString& folder)
{
    // Makes just the parent folder. If the target itself existed, cp would put the package inside
    // it instead of giving the copy that name. The -a keeps the permissions, so the scripts and
    // the program stay executable.
    return QDir().mkpath(QFileInfo(folder).path())
           && run(QStringLiteral("cp"), {QStringLiteral("-a"), package, folder}).exitCode == 0;
}

} // namespace

void TestPackage::archiveHoldsOneFolder()
{
    const Run listing = run(QStringLiteral("tar"), {QStringLiteral("-tzf"), QStringLiteral(OSTREL_ARCHIVE)});
    QCOMPARE(listing.exitCode, 0);
    // The slash at the end matters: without it a second folder whose name merely starts the same
    // way would pass.
    const QString top = QFileInfo(package).fileName() + u'/';
    for (const QString& entry : listing.out.split(u'\n', Qt::SkipEmptyParts)) {
        QVERIFY2(entry.startsWith(top), qPrintable(entry));
    }
}

void TestPackage::folderHolds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("the program") << "ostrel" << true;
    QTest::newRow("the text for the user") << "LIESMICH.txt" << false;
    QTest::newRow("the command for the menu") << "menue-eintragen" << true;
    QTest::newRow("the command that takes it out") << "menue-austragen" << true;
    QTest::newRow("the font") << "fonts/LiberationSans-Regular.ttf" << false;
    QTest::newRow("its bold face") << "fonts/LiberationSans-Bold.ttf" << false;
    QTest::newRow("its licence") << "fonts/LiberationSans-LICENSE.txt" << false;
    QTest::newRow("Qt's German texts") << "qtbase_de.qm" << false;
    QTest::newRow("the menu entry") << "share/applications/ostrel.desktop" << false;
}

void TestPackage::folderHolds()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(package + u'/' + path);
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    // Works in both directions: a text or font marked as executable fails as well.
    QCOMPARE(file.isExecutable(), executable);
}

void TestPackage::fontsComeFromTheDistribution()
{
    for (const char* name : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"}) {
        const QByteArray packaged = bytesOf(package + QStringLiteral("/fonts/") + QLatin1String(name));
        // Comes before the comparison because two unreadable files would both give the marker of
        // bytesOf() and so count as equal.
        QVERIFY(packaged.size() > 100000);
        QCOMPARE(packaged,
                 bytesOf(QStringLiteral("/usr/share/fonts/truetype/liberation2/") + QLatin1String(name)));
    }
    const QByteArray licence = bytesOf(package + QStringLiteral("/fonts/LiberationSans-LICENSE.txt"));
    QVERIFY(licence.contains("SIL OPEN FONT LICENSE Version 1.1"));
    QVERIFY(licence.contains("Reserved Font Name Liberation"));
    // The repository keeps no font of its own.
    const Run tracked = run(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(OSTREL_SOURCE_DIR),
                                                    QStringLiteral("ls-files"), QStringLiteral("*.ttf"),
                                                    QStringLiteral("*.otf"), QStringLiteral("*.TTF")});
    // Also taken when git is not installed, as run() then leaves the exit code at -1. The checks
    // of the packaged fonts and licence have run by this point.
    if (tracked.exitCode != 0) {
        QSKIP("the sources are not a git checkout");
    }
    QCOMPARE(tracked.out, QString());
}

void TestPackage::programIsStrippedAndItsDebugInformationKept()
{
    const QString packaged = package + QStringLiteral("/ostrel");
    const QString debug = QStringLiteral(OSTREL_BUILT_PROGRAM) + QStringLiteral(".debug");
    const Run sections =
        run(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), packaged});
    QCOMPARE(sections.exitCode, 0);
    QVERIFY2(!sections.out.contains(QStringLiteral(".debug_")), qPrintable(sections.out));
    // .symtab is the full symbol table that stripping removes. The smaller .dynsym, which the
    // dynamic linker needs, has another name and does not trip this check.
    QVERIFY2(!sections.out.contains(QStringLiteral(".symtab")), qPrintable(sections.out));
    QVERIFY(QFileInfo(packaged).size() < QFileInfo(QStringLiteral(OSTREL_BUILT_PROGRAM)).size());

    // The program names the file that holds its debug information, and that
    // file, beside the build, holds it for this very program.
    const Run link =
        run(QStringLiteral("readelf"), {QStringLiteral("-p"), QStringLiteral(".gnu_debuglink"), packaged});
    QVERIFY2(link.out.contains(QStringLiteral("ostrel.debug")), qPrintable(link.out + link.err));
    const Run debugSections =
        run(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), debug});
    QVERIFY2(debugSections.out.contains(QStringLiteral(".debug_info")), qPrintable(debugSections.err));
    // The linker writes the build ID into the program and stripping leaves it there, so equal IDs
    // show that program and debug file come from the same link.
    const QRegularExpression buildId(QStringLiteral("Build ID: ([0-9a-f]+)"));
    const QString programId =
        buildId.match(run(QStringLiteral("readelf"), {QStringLiteral("-n"), packaged}).out).captured(1);
    // Without this, two files that both lack an ID would give two empty strings and pass the
    // comparison.
    QVERIFY(!programId.isEmpty());
    QCOMPARE(buildId.match(run(QStringLiteral("readelf"), {QStringLiteral("-n"), debug}).out).captured(1),
             programId);
}

void TestPackage::textForTheUser_data()
{
    QTest::addColumn<QString>("told");
    // The indent and the line end are part of the match, so the command has to stand at the end of
    // an indented line of its own.
    QTest::newRow("how to start it") << "    ./ostrel\n";
    QTest::newRow("what it needs") << "libqt6widgets6";
    // The match includes a line break, so wrapping this paragraph of the text anew breaks the
    // test.
    QTest::newRow("where the characters are") << "als char0.dat bis char9.dat hier in diesem\nOrdner";
    QTest::newRow("how to back them up") << "Sichern: Kopieren Sie die Dateien char0.dat bis char9.dat";
    QTest::newRow("how to bring them back") << "Zurückholen";
    QTest::newRow("where a deleted one goes") << "Papierkorb";
    QTest::newRow("how to put it into the menu") << "    ./menue-eintragen\n";
    QTest::newRow("how to take it out") << "    ./menue-austragen\n";
}

void TestPackage::textForTheUser()
{
    QFETCH(QString, told);
    const QString text = QString::fromUtf8(bytesOf(package + QStringLiteral("/LIESMICH.txt")));
    QVERIFY2(text.contains(told), qPrintable(told));
}

void TestPackage::packagedProgramAnswers()
{
    // run() takes the display away, so the program has to answer this before it needs one.
    const Run version = run(package + QStringLiteral("/ostrel"), {QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QStringLiteral("Ostrel " OSTREL_VERSION "\n"));
}

void TestPackage::menuEntryNamesTheProgram_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<bool>("dataFolderSet");
    QTest::newRow("a plain folder") << "Spiele/ostrel" << false;
    QTest::newRow("blanks and umlauts, the data folder set") << "Meine Spiele/Ostrel für Sonntag" << true;
    // The dollar sign, the quotes, the backquote and the backslash each need care in the script as
    // well as in the entry; one missed escape changes the path that is read back.
    QTest::newRow("characters a shell would read") << "Spiele/a$b\"c`d\\e'f;g&h" << false;
}

void TestPackage::menuEntryNamesTheProgram()
{
    QFETCH(QString, folderName);
    QFETCH(bool, dataFolderSet);
    const QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString home = scratch.filePath(QStringLiteral("home"));
    // Must agree with what sessionOf() sets: its data folder if given, otherwise the default below
    // the home. The folder is not created here, so the script has to make it.
    const QString data =
        dataFolderSet ? scratch.filePath(QStringLiteral("Daten")) : home + QStringLiteral("/.local/share");
    const QString folder = scratch.filePath(folderName);
    QVERIFY(QDir().mkpath(home));
    QVERIFY(copyPackageTo(folder));
    const QProcessEnvironment session = sessionOf(home, dataFolderSet ? data : QString());

    // Called from elsewhere, it still names the program beside it.
    const Run added = run(folder + QStringLiteral("/menue-eintragen"), {}, session, scratch.path());
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    const QString entry = data + QStringLiteral("/applications/ostrel.desktop");
    QVERIFY(QFileInfo(entry).isFile());
    const QString program = folder + QStringLiteral("/ostrel");
    // Comparing with a list of one also shows that a path with blanks is not split into several
    // arguments.
    QCOMPARE(execArguments(entryValue(entry, QStringLiteral("Exec"))), QStringList{program});
    // TryExec is a plain string without argument quoting, so undoing the doubled backslash is
    // enough to get the path back.
    QCOMPARE(
        entryValue(entry, QStringLiteral("TryExec")).replace(QStringLiteral("\\\\"), QStringLiteral("\\")),
        program);
    for (const char* kept : {"Name", "Icon", "Categories", "Comment"}) {
        QCOMPARE(
            entryValue(entry, QLatin1String(kept)),
            entryValue(package + QStringLiteral("/share/applications/ostrel.desktop"), QLatin1String(kept)));
    }
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!validate.isEmpty(), "desktop-file-validate is missing");
    const Run valid = run(validate, {entry});
    // The output must be empty too, so that a remark printed along with exit code 0 fails the
    // test.
    QVERIFY2(valid.exitCode == 0 && valid.out.isEmpty(), qPrintable(valid.out + valid.err));
    for (const QString& icon : packageIcons()) {
        QCOMPARE(bytesOf(data + QStringLiteral("/icons/") + icon),
                 bytesOf(package + QStringLiteral("/share/icons/") + icon));
    }
    // The 1 is the menu entry itself; anything else the script left in the data folder would raise
    // the count.
    QCOMPARE(filesBelow(data).size(), packageIcons().size() + 1);

    // A desktop's own launcher starts what the entry names.
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gio"));
    QVERIFY2(!launcher.isEmpty(), "gio is missing");
    {
        const QString marker = scratch.filePath(QStringLiteral("started"));
        QFile stand(program);
        // The program is replaced by a small script that writes the path it was called by into the
        // marker file. This shows what the launcher starts without opening the real window, which
        // would need a display.
        QVERIFY(stand.remove() && stand.open(QIODevice::WriteOnly));
        stand.write("#!/bin/sh\nprintf '%s' \"$0\" > \"$OSTREL_MARKER\"\n");
        // Closed before the launch: it flushes the script to disk, and Linux refuses to run a file
        // that is still open for writing.
        stand.close();
        // The newly created file is not executable by itself.
        QVERIFY(stand.setPermissions(stand.permissions() | QFile::ExeOwner));
        QProcessEnvironment launching = session;
        launching.insert(QStringLiteral("OSTREL_MARKER"), marker);
        const Run launched = run(launcher, {QStringLiteral("launch"), entry}, launching);
        QVERIFY2(launched.exitCode == 0, qPrintable(launched.err));
        // The launcher may return before the started script has written, so the check is repeated.
        // Until then bytesOf() gives its marker for a missing file.
        QTRY_COMPARE(QString::fromUtf8(bytesOf(marker)), program);
    }

    const Run removed = run(folder + QStringLiteral("/menue-austragen"), {}, session, scratch.path());
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.err));
    QCOMPARE(filesBelow(data), QStringList());
    // Taking the entry out must spare the package's own template, from which the menu entry can be
    // made again.
    QVERIFY(QFileInfo(folder + QStringLiteral("/share/applications/ostrel.desktop")).isFile());
}

void TestPackage::menuEntryRefusesAPathItCannotWrite()
{
    // Some desktops read a "%" in Exec as the start of a placeholder.
    const QTemporaryDir scratch;
    const QString home = scratch.filePath(QStringLiteral("home"));
    const QString folder = scratch.filePath(QStringLiteral("Spiele/100% Ostrel"));
    QVERIFY(QDir().mkpath(home) && copyPackageTo(folder));
    const Run refused = run(folder + QStringLiteral("/menue-eintragen"), {}, sessionOf(home));
    // A plain 1 means that the script itself refused; a crash or a failed start would show as -1.
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("bitte den Ordner umbenennen")), qPrintable(refused.err));
    // The package copy lies outside the home, so an empty list means that the script refused
    // before it wrote any file.
    QCOMPARE(filesBelow(home), QStringList());
}

void TestPackage::readmeStepsWorkAsTyped()
{
    // The commands of the README's "Installing" section, as a user types them
    // in the repository, with "./dev package" done already.
    QFile readme(QStringLiteral(OSTREL_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    // The line breaks on both sides make this match the heading alone, not the same words within a
    // sentence or a longer title.
    const qsizetype section = text.indexOf(QStringLiteral("\n## Installing\n"));
    QVERIFY(section >= 0);
    // The lazy match ends at the first closing fence; a greedy one would run on to the last fence
    // in the text.
    const QRegularExpression block(QStringLiteral("```sh\n(.*?)```"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch steps = block.match(text, section);
    QVERIFY(steps.hasMatch());
    // Keeps a block of a later section from being taken for this one. Searching from section + 1
    // skips the heading itself. Another heading of this level has to follow, because indexOf()
    // gives -1 otherwise and the check fails.
    QVERIFY(steps.capturedStart() < text.indexOf(QStringLiteral("\n## "), section + 1));

    const QTemporaryDir scratch;
    const QString repository = scratch.filePath(QStringLiteral("ostrel"));
    const QString archive = repository + QStringLiteral("/build/app/package/") +
                            QFileInfo(QStringLiteral(OSTREL_ARCHIVE)).fileName();
    QVERIFY(QDir().mkpath(QFileInfo(archive).path()));
    QVERIFY(QFile::copy(QStringLiteral(OSTREL_ARCHIVE), archive));
    QFile dev(repository + QStringLiteral("/dev"));
    QVERIFY(dev.open(QIODevice::WriteOnly));
    // Succeeds for the argument "package" and fails for any other, so a README that calls
    // something else stops the run.
    dev.write("#!/bin/sh\n[ \"$1\" = package ]\n");
    dev.close();
    QVERIFY(dev.setPermissions(dev.permissions() | QFile::ExeOwner));
    const QString home = scratch.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));

    // With -e the shell stops at the first command that fails; otherwise the exit code would tell
    // about the last one alone. Relative paths start in the scratch repository, and the home is
    // the scratch one.
    const Run typed =
        run(QStringLiteral("sh"), {QStringLiteral("-e"), QStringLiteral("-c"), steps.captured(1)},
            sessionOf(home), repository);
    QVERIFY2(typed.exitCode == 0, qPrintable(steps.captured(1) + typed.err));
    // The steps have to unpack the archive into the folder Spiele in the home; another place in
    // the README needs a change here.
    const QString program =
        home + QStringLiteral("/Spiele/") + QFileInfo(package).fileName() + QStringLiteral("/ostrel");
    QCOMPARE(run(program, {QStringLiteral("--version")}).exitCode, 0);
    const QString entry = home + QStringLiteral("/.local/share/applications/ostrel.desktop");
    QCOMPARE(execArguments(entryValue(entry, QStringLiteral("Exec"))), QStringList{program});
}

// Runs without a display itself, but still with a core application, whose event loop serves the
// repeated check of the marker file.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
