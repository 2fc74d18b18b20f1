/*
 * Opens the task windows from their menu entries and checks three things: a tidy layout, names for
 * the inputs, and the exact place of the controls in the place tables. Each data row starts its
 * own frame on its own temporary folder, so no row meets the windows or files of another. The last
 * two tests turn the checkers on windows with known blemishes, since a checker that found nothing
 * would let the other tests pass.
 */
#include "app/frmMain.h"
#include "common/wrappingbuttons.h"
#include "dice/diceplaces.h"
#include "shot/shotplaces.h"
#include "throw/grenadeplaces.h"

#include "framefixture.h"
#include "layoutcheck.h"
#include "messageboxwatcher.h"
#include "taskwindows.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Lets a TwipsPlace be stored in a QVariant, as a test data column needs. It has to stand ahead of
// the first use of the type there.
Q_DECLARE_METATYPE(TwipsPlace)

// Every task window, opened from its menu entry, is tidy at the screen's
// resolution: nothing leaves the window, nothing overlaps, every caption
// fits. The suite also runs at a forced 144 DPI.
class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    void screenHasTheResolutionOfTheRun();
    void windowIsTidy_data();
    void windowIsTidy();
    void everyInputIsNamed_data();
    void everyInputIsNamed();
    void everyControlSitsAtItsPlace_data();
    void everyControlSitsAtItsPlace();
    void checkerFindsAnUntidyWindow();
    void checkerFindsBadNames();

private:
    QWidget* openWindow(frmMain& main, const QString& entry, const QString& window);
};

QWidget* TestLayout::openWindow(frmMain& main, const QString& entry, const QString& window)
{
    // May be null, which is handed on for the caller to check.
    QWidget* opened = openThroughMenu(main, entry, window);
    // The sub-window lays itself out in posted events.
    QApplication::processEvents();
    return opened;
}

// The run at 144 DPI is one: also under Wine, which passes Qt's variables
// on only under other names.
void TestLayout::screenHasTheResolutionOfTheRun()
{
    // Without the variable the run expects the usual 96 DPI; with "144" it expects 144.0. A text
    // that is no number becomes 0 and fails the comparison.
    const QByteArray forced = qgetenv("OSTREL_TEST_DPI");
    QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), forced.isEmpty() ? 96.0 : forced.toDouble());
}

void TestLayout::windowIsTidy_data()
{
    addTaskWindowRows();
}

void TestLayout::windowIsTidy()
{
    QFETCH(QString, entryName);
    QFETCH(QString, windowName);
    // Locals are destroyed in reverse order: first the frame, then the watcher, last the folder
    // the frame was given.
    QTemporaryDir folder;
    MessageBoxWatcher boxes;
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    QWidget* opened = openWindow(*main, entryName, windowName);
    QVERIFY(opened != nullptr);
    // All problems are gathered before the check, so one failing row reports everything wrong with
    // its window.
    const QStringList problems = layoutProblems(opened);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY(boxes.seen().isEmpty());
}

void TestLayout::everyInputIsNamed_data()
{
    addTaskWindowRows();
}

void TestLayout::everyInputIsNamed()
{
    QFETCH(QString, entryName);
    QFETCH(QString, windowName);
    QTemporaryDir folder;
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    QWidget* opened = openWindow(*main, entryName, windowName);
    QVERIFY(opened != nullptr);
    const QStringList problems = inputNameProblems(opened);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral(", "))));
}

void TestLayout::everyControlSitsAtItsPlace_data()
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<TwipsPlace>("place");
    // Names the row after window and control, so that a failure tells which control is out of
    // place. The name is read as UTF-8, because frame titles hold umlauts.
    const auto add = [](const TaskWindowCase& task, const char* name, const TwipsPlace& place) {
        QTest::addRow("%s %s", task.row, name) << task.entry << task.window << QString::fromUtf8(name) << place;
    };
    const TaskWindowCase& shot = taskWindowCaseOf(Task::Shot);
    for (const NumberBoxPlace& row : shotNumberBoxes) {
        add(shot, row.name, row.box);
    }
    for (const NamedPlace& row : shotPlaces) {
        add(shot, row.name, row.place);
    }
    // These rows carry the frame's title as their name, not an object name.
    for (const ShotFrame& row : shotFrames) {
        add(shot, row.name, row.place);
    }
    for (const NamedPlace& row : grenadePlaces) {
        add(taskWindowCaseOf(Task::Grenades), row.name, row.place);
    }
    // The blanks belong to the title and must stay, as the lookup compares it letter for letter.
    add(taskWindowCaseOf(Task::Dice), " Würfel ", diceFramePlace);
    for (const NamedPlace& row : dicePlaces) {
        add(taskWindowCaseOf(Task::Dice), row.name, row.place);
    }
}

void TestLayout::everyControlSitsAtItsPlace()
{
    QFETCH(QString, entryName);
    QFETCH(QString, windowName);
    QFETCH(QString, name);
    QFETCH(TwipsPlace, place);
    QTemporaryDir folder;
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    QWidget* opened = openWindow(*main, entryName, windowName);
    QVERIFY(opened != nullptr);
    // A row names its control by the object name, a frame by its title.
    QWidget* control = opened->findChild<QWidget*>(name);
    // Titles are tried only when no widget has the object name, and the first match is kept.
    for (QGroupBox* frame : opened->findChildren<QGroupBox*>()) {
        if (control == nullptr && frame->title() == name) {
            control = frame;
        }
    }
    QVERIFY(control != nullptr);
    // geometry() counts from the parent's corner, so the place of a control inside a frame is
    // measured from that frame and not from the window.
    QCOMPARE(control->geometry(), twipsRect(place));
}

void TestLayout::checkerFindsAnUntidyWindow()
{
    QWidget window;
    window.resize(300, 100);
    // The first label covers x 10 to 160 and y 10 to 40, the second x 150 to 250 and y 20 to 50.
    // They share a strip 10 wide and 20 high: one overlap.
    auto* first = new QLabel(QStringLiteral("Entfernung:"), &window);
    first->setGeometry(10, 10, 150, 30);
    auto* second = new QLabel(QStringLiteral("Größe:"), &window);
    second->setGeometry(150, 20, 100, 30);
    auto* button = new QPushButton(QStringLiteral("Berechnen"), &window);
    // Good for two problems: its lower edge is at 60 + 60 = 120 in a window 100 high, and 20
    // pixels are too narrow for its caption.
    button->setGeometry(150, 60, 20, 60);
    // Lies clear of the others and has no name, so it adds nothing to the layout problems and
    // shows up only in unnamedInputs.
    auto* box = new QLineEdit(&window);
    box->setGeometry(10, 60, 50, 20);
    // Two lines' worth of caption in the height of one.
    auto* wrapped = new WrappingRadioButton(QStringLiteral("Schlenkerndes Fahrzeug / ausweichende Person"), &window);
    wrapped->setGeometry(180, 60, 110, 16);
    window.show();
    const QStringList problems = layoutProblems(&window);
    // The total comes first: the filters below find the four expected problems, and this rules out
    // a fifth.
    QCOMPARE(problems.size(), 4);
    QCOMPARE(problems.filter(QStringLiteral("wrapped caption needs")).size(), 1);
    QCOMPARE(problems.filter(QStringLiteral("QPushButton at 150,60 20x60 leaves the window")).size(), 1);
    QCOMPARE(problems.filter(QStringLiteral("QPushButton: caption needs")).size(), 1);
    QCOMPARE(problems.filter(QStringLiteral("label \"Entfernung:\" overlaps label \"Größe:\"")).size(), 1);
    QCOMPARE(unnamedInputs(&window), QStringList{QStringLiteral("QLineEdit")});
}

void TestLayout::checkerFindsBadNames()
{
    QWidget window;
    window.resize(300, 200);
    // The object name identifies the box in the report; the accessible name is what is being
    // checked.
    const auto named = [&window](const char* objectName, const QString& name, int top) {
        auto* box = new QLineEdit(&window);
        box->setObjectName(QLatin1String(objectName));
        box->setAccessibleName(name);
        box->setGeometry(10, top, 100, 20);
    };
    named("txtOne", QStringLiteral("Würfel"), 10);
    named("txtTwo", QStringLiteral("Würfel"), 40);
    // The added blank and control character make this name differ from the two above, so it brings
    // a problem of its own and no further duplicate.
    named("txtThree", QStringLiteral("Würfel ") + QChar(u'\0'), 70);
    named("txtFour", QStringLiteral("Summe"), 100);
    // Without an object name it is reported by its class. Its caption counts without the
    // ampersand, so "&Summe" clashes with the "Summe" of txtFour.
    auto* button = new QPushButton(QStringLiteral("&Summe"), &window);
    button->setGeometry(10, 130, 100, 25);
    window.show();
    const QStringList problems = inputNameProblems(&window);
    // One pair of equal boxes, one control character, and one box named like a button.
    QCOMPARE(problems.size(), 3);
    QCOMPARE(problems.filter(QStringLiteral("txtOne and txtTwo are both named \"Würfel\"")).size(), 1);
    QCOMPARE(problems.filter(QStringLiteral("txtThree: control character in its name")).size(), 1);
    QCOMPARE(problems.filter(QStringLiteral("txtFour and QPushButton are both named \"Summe\"")).size(), 1);
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
