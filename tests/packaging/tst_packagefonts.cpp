#include "app/frmMain.h"
#include "app/programfonts.h"

#include "framefixture.h"
#include "layoutcheck.h"
#include "messageboxwatcher.h"
#include "taskwindows.h"

#include <QApplication>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The package on a machine whose fonts lack Liberation Sans (the suite runs
// with the system's Liberation fonts rejected): the windows are measured in
// it, and without it labels are cut; the program loads the copy that the
// package carries, and every window is tidy. The windows are opened only
// once it is loaded, as in the program, which measures captions once.
class TestPackageFonts : public QObject
{
    Q_OBJECT
private slots:
    void packagedFontStandsInForTheMissingOne();

private:
    // The layout problems of every task window, opened from its menu entry.
    static QStringList problemsOfEveryWindow();
};

namespace {

const QString liberationSans = QStringLiteral("Liberation Sans");

} // namespace

QStringList TestPackageFonts::problemsOfEveryWindow()
{
    QTemporaryDir folder;
    MessageBoxWatcher boxes;
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    if (main == nullptr) {
        return {QStringLiteral("the main window never came")};
    }
    QStringList problems;
    for (const TaskWindowCase& task : taskWindowCases) {
        QWidget* window = openThroughMenu(*main, QLatin1String(task.entry), QLatin1String(task.window));
        QApplication::processEvents();
        if (window == nullptr) {
            problems.append(QStringLiteral("%1 did not open").arg(QLatin1String(task.window)));
            continue;
        }
        for (const QString& problem : layoutProblems(window)) {
            problems.append(QLatin1String(task.window) + QStringLiteral(": ") + problem);
        }
    }
    return problems;
}

void TestPackageFonts::packagedFontStandsInForTheMissingOne()
{
    {
        const frmMain bare(QDir::tempPath());
        QVERIFY2(QFontInfo(bare.font()).family() != liberationSans,
                 "the system's Liberation Sans is not hidden from this suite");
    }
    QCOMPARE(loadProgramFonts(QStringLiteral(OSTREL_PACKAGE)), QStringList{liberationSans});
    const frmMain main(QDir::tempPath());
    QFont bold = main.font();
    QCOMPARE(QFontInfo(bold).family(), liberationSans);
    bold.setBold(true);
    QCOMPARE(QFontInfo(bold).family(), liberationSans);
    QCOMPARE(QRawFont::fromFont(bold).styleName(),
             QStringLiteral("Bold")); // a face of its own, not thickened
    const QStringList problems = problemsOfEveryWindow();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_MAIN(TestPackageFonts)
#include "tst_packagefonts.moc"
