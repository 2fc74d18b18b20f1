/*
 * Opens windows of the program through its menu, changes one option button or check box in a given
 * way and compares the texts that the window shows afterwards. The rows of everyWayIsHandledOnce
 * name window, preparing steps, control, way and results, so a new case there is a new row. A
 * second test counts how often the handler given to onOptionChosen runs, on a plain group of its
 * own. Both tests change their control through changeBy, and init and cleanup give each row a
 * fresh main window.
 */
#include "app/frmMain.h"
#include "common/controls.h"

#include "characters.h"
#include "framefixture.h"
#include "messageboxwatcher.h"
#include "screenreader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// However an option becomes selected or a box changes its state, by a click,
// Space, an arrow key, a screen reader's toggle or from code, the window
// handles it once, as it handles a click.
class TestChoices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyWayIsHandledOnce_data();
    void everyWayIsHandledOnce();
    void optionHandlerRunsOncePerChoice_data();
    void optionHandlerRunsOncePerChoice();

private:
    // One folder for the whole run: each row's main window is started on the same path.
    QTemporaryDir folder;
    std::unique_ptr<MessageBoxWatcher> boxes;
    std::unique_ptr<frmMain> main;
};

namespace {

// Ways that suit options and boxes alike. The arrow key is not among them, as it needs a selected
// option before the control; rows for options add it.
const QStringList changingWays = {"click", "Space", "screen reader toggle", "setChecked", "toggle()"};

// The option before this one in its group, for the arrow key to move from.
QAbstractButton* optionBefore(QAbstractButton* option)
{
    // The buttons come in the order in which they were added, so index 1 yields index 0 and the
    // first option yields null. The control must belong to a group.
    const QList<QAbstractButton*> options = option->group()->buttons();
    const qsizetype at = options.indexOf(option);
    return at > 0 ? options.at(at - 1) : nullptr;
}

void changeBy(const QString& way, QAbstractButton* control)
{
    if (way == QStringLiteral("click")) {
        // Aims near the left edge, where the indicator is: Qt takes clicks only on indicator and
        // label, and the middle of a wide control may be empty.
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(8, control->height() / 2));
    } else if (way == QStringLiteral("Space")) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Space);
    } else if (way == QStringLiteral("arrow key")) {
        QAbstractButton* before = optionBefore(control);
        // Qt moves on from the button with the focus and takes the selection along only if that
        // button is checked; otherwise just the focus would move.
        QVERIFY(before != nullptr && before->isChecked());
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Down);
    } else if (way == QStringLiteral("screen reader toggle")) {
        QVERIFY(doAccessibleAction(accessibleOf(control), QAccessibleActionInterface::toggleAction()));
    } else if (way == QStringLiteral("setChecked")) {
        // An option is set to checked, also when it is so already and nothing changes; a box is
        // flipped to its other state.
        control->setChecked(qobject_cast<QRadioButton*>(control) != nullptr || !control->isChecked());
    } else if (way == QStringLiteral("toggle()")) {
        control->toggle();
    } else {
        QFAIL(qPrintable(QStringLiteral("no way \"%1\"").arg(way)));
    }
}

} // namespace

void TestChoices::init()
{
    // The watcher comes first and goes last, so that it is there while the main window starts and
    // closes.
    boxes = std::make_unique<MessageBoxWatcher>();
    main = startFrame(folder.path());
    QVERIFY(main != nullptr);
}

void TestChoices::cleanup()
{
    QVERIFY(boxes->seen().isEmpty());
    main.reset();
    boxes.reset();
}

void TestChoices::everyWayIsHandledOnce_data()
{
    // The steps before are "click:name" or "text:name:text" on the window;
    // the results are "name=text" of boxes and labels afterwards.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("results");

    const QStringList shotCover = {"txtGroesse=0,2", "lblModi=-9"};
    // The arrow key needs no preparing step here: optCover(0) is selected when the window opens.
    for (const QString& way : changingWays + QStringList{"arrow key"}) {
        QTest::addRow("Schiessen, \"nur Kopf sichtbar\" by %s", qPrintable(way))
            << "mnShot" << "frmShot" << QStringList{} << "optCover(1)" << way << shotCover;
    }
    for (const QString& way : changingWays) {
        // cmdOK is pressed before the change; the box alone must then bring lblModi to -3.
        QTest::addRow("Schiessen, \"Abgestützt\" by %s", qPrintable(way))
            << "mnShot" << "frmShot" << QStringList{"click:cmdOK"} << "chkAbgestuetzt" << way
            << QStringList{"lblModi=-3"};
    }
    // The throwing value moves by 3 exactly once, never twice.
    for (const QString& way : changingWays) {
        // The row ends on the 12 it typed, so the click on optPnt and the box cancel out; a second
        // run of the box's handler would leave the value 3 off.
        QTest::addRow("Granaten, FW on a point target by %s", qPrintable(way))
            << "mnGrenades" << "frmGrenades" << QStringList{"text:txtWerfen:12", "click:optPnt"} << "chkFW"
            << way << QStringList{"txtWerfen=12"};
    }
    const QStringList ingridTyped = {"text:txtName:Ingrid", "text:txtST:11", "text:txtGE:13", "text:txtKO:10",
                                     "click:cmdOK"};
    for (const QString& way : changingWays) {
        QTest::addRow("Spielerverwaltung, \"Stark (3)\" by %s", qPrintable(way))
            << "mnPlayers" << "frmPlayers" << ingridTyped << "optBelastung(3)" << way
            << QStringList{"txtBW=2", "txtAusweichen=2"};
    }
    // Level 0 is the selected one at first, so level 2 is clicked for the arrow key to move on to
    // 3.
    QTest::addRow("Spielerverwaltung, \"Stark (3)\" by arrow key")
        << "mnPlayers" << "frmPlayers" << ingridTyped + QStringList{"click:optBelastung(2)"} << "optBelastung(3)"
        << "arrow key" << QStringList{"txtBW=2", "txtAusweichen=2"};

    // A click on the option that is selected already still computes anew.
    for (const char* way : {"click", "Space"}) {
        QTest::addRow("Schiessen, the selected cover again by %s", way)
            << "mnShot" << "frmShot" << QStringList{"text:txtEntfernung:20"} << "optCover(0)" << way
            << QStringList{"txtGroesse=2", "lblModi=-6"};
        // The sheet was computed with ST 11 and gets ST 20 afterwards; the 20 in txtBelastung(0)
        // shows that choosing level 0 again took the new value.
        QTest::addRow("Spielerverwaltung, the selected level again by %s", way)
            << "mnPlayers" << "frmPlayers" << ingridTyped + QStringList{"text:txtST:20"} << "optBelastung(0)"
            << way << QStringList{"txtBelastung(0)=20"};
    }
}

void TestChoices::everyWayIsHandledOnce()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    QFETCH(QStringList, before);
    QFETCH(QString, control);
    QFETCH(QString, way);
    QFETCH(QStringList, results);
    QWidget* opened = openThroughMenu(*main, entry, window);
    QVERIFY(opened != nullptr);
    for (const QString& step : before) {
        // "text:txtST:11" gives text, txtST and 11, so a typed text may hold no colon.
        const QStringList parts = step.split(QLatin1Char(':'));
        if (parts[0] == QStringLiteral("click")) {
            opened->findChild<QAbstractButton*>(parts[1])->click();
        } else {
            opened->findChild<QLineEdit*>(parts[1])->setText(parts[2]);
        }
    }
    auto* changed = opened->findChild<QAbstractButton*>(control);
    QVERIFY(changed != nullptr);
    changeBy(way, changed);
    QVERIFY(changed->isChecked());
    for (const QString& result : results) {
        const QStringList nameAndText = result.split(QLatin1Char('='));
        QObject* shown = opened->findChild<QObject*>(nameAndText[0]);
        const QString text = qobject_cast<QLabel*>(shown) != nullptr ? qobject_cast<QLabel*>(shown)->text()
                                                                     : qobject_cast<QLineEdit*>(shown)->text();
        QCOMPARE(text, nameAndText[1]);
    }
}

void TestChoices::optionHandlerRunsOncePerChoice_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("runs");
    for (const QString& way : changingWays + QStringList{"arrow key"}) {
        QTest::addRow("the next option by %s", qPrintable(way)) << way << 1 << 1;
    }
    // Click and Space report a click even when the state stays the same, so the handler runs. The
    // three rows after these two change no state and report no click: it stays still.
    QTest::newRow("a click on the selected option") << "click" << 0 << 1;
    QTest::newRow("Space on the selected option") << "Space" << 0 << 1;
    QTest::newRow("setChecked on the selected option") << "setChecked" << 0 << 0;
    QTest::newRow("toggle() of the selected option") << "toggle()" << 0 << 0;
    QTest::newRow("a screen reader's toggle of the selected option") << "screen reader toggle" << 0 << 0;
}

void TestChoices::optionHandlerRunsOncePerChoice()
{
    QFETCH(QString, way);
    QFETCH(int, option);
    QFETCH(int, runs);
    QWidget window;
    auto* group = new QButtonGroup(&window);
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QStringLiteral("Option %1").arg(i), &window);
        // The options lie one below the other at y = 10, 40 and 70, so that the Down key finds the
        // next one.
        button->setGeometry(10, 10 + 30 * i, 150, 25);
        group->addButton(button, i);
    }
    // Selected before the handler is attached, so this first choice is not counted.
    group->button(0)->setChecked(true);
    QList<int> chosen;
    onOptionChosen(group, &window, [&chosen](int id) { chosen.append(id); });
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    changeBy(way, group->button(option));
    // Compares count and id at once: one run for option 1 is the list {1}, no run is the empty
    // list.
    QCOMPARE(chosen, QList<int>(runs, option));
    QCOMPARE(group->checkedId(), option);
}

QTEST_MAIN(TestChoices)
#include "tst_choices.moc"
