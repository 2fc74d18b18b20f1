/*
 * Drives the grenade window inside a running main frame the way a user does, by typing, clicking
 * and pressing keys, and compares what the fields, scatter marks and message boxes then show. A
 * test fills in weight, strength and throwing value, clicks cmdOK and reads the outcome. The dice
 * come either from typed boxes in the dice window or from the shared random generator, which
 * init() seeds with constants. Where a random result matters, a test copies that generator before
 * the throw and replays the same draws on the copy. Frame, window and box watcher are renewed
 * around each test, so a test may leave them in whatever state it ends with.
 */
#include "app/frmMain.h"
#include "chars/frmPlayers.h"
#include "common/randomsource.h"
#include "dice/frmWurf.h"
#include "throw/frmGrenades.h"
#include "throw/scatter.h"
#include "throw/scattermark.h"

#include "framefixture.h"
#include "messageboxwatcher.h"
#include "scattermarks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QColor black(0, 0, 0);
const QColor red(255, 0, 0);

} // namespace

class TestFrmGrenades : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithItsInitialValues();
    void hiddenListsShowTheThrowTable();
    void hitOrMissAtTheMargin_data();
    void hitOrMissAtTheMargin();
    void automaticRollThroughTheDiceWindow();
    void twoMissesLeaveOnlyTheSecondArrowRed();
    void tooHeavyKeepsThePreviousThrow();
    void refusalSaysWhatHappened_data();
    void refusalSaysWhatHappened();
    void unreadableThrowingValueRollsNothing_data();
    void unreadableThrowingValueRollsNothing();
    void unreadableTypedDieWritesNoSum();
    void criticalSumWarnsBeforeTheResult();
    void adjustmentsFollowTheClicks_data();
    void adjustmentsFollowTheClicks();
    void adjustmentOfAnUnreadableValueKeepsIt();
    void linkCharacter_data();
    void linkCharacter();
    void linkWithUnreadableDexterityForAPointTarget();
    void enterInANumberBoxThrows();
    void tabOrder();

private:
    // The reference can be used even when no dice window was open before, as typeDice() does, so a
    // test that checks that no frmWurf exists must not call this first.
    frmWurf& dice() const { return main->diceWindow(); }
    // Manual dice: the grenade window adds up what is typed into the dice window.
    void typeDice(const QString& one, const QString& two, const QString& three);
    void fillThrow(const QString& weight, const QString& strength, const QString& throwing);

    // Lives as long as the test object, so the frames started by the successive tests get the same
    // folder.
    QTemporaryDir folder;
    // take() hands over the boxes recorded so far and empties the record; a later seen().isEmpty()
    // therefore speaks only of what came after it.
    std::unique_ptr<MessageBoxWatcher> boxes;
    std::unique_ptr<frmMain> main;
    // Not owned here: the window sits in the frame's workspace and goes with the frame, so the
    // pointer is valid only from init() until cleanup() resets main.
    frmGrenades* window = nullptr;
};

// Runs before each test row. A QVERIFY that fails here makes Qt Test skip the test function, so
// the tests use main and window without checking them again.
void TestFrmGrenades::init()
{
    // The watcher comes before the frame so that it is already there while the frame starts.
    boxes = std::make_unique<MessageBoxWatcher>();
    main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    window = openThroughMenu<frmGrenades>(*main, QStringLiteral("mnGrenades"), QStringLiteral("frmGrenades"));
    QVERIFY(window != nullptr);
    // Both the seed and the clock function are constant, so reseeding from the clock is as
    // repeatable as the first seed. It is set after the window is open, so nothing drawn during
    // start-up shifts the sequence.
    sharedRandom() = RandomSource(11, [] { return std::uint64_t{99}; });
}

void TestFrmGrenades::cleanup()
{
    // The reverse of the order in init(): the watcher outlives the frame and is still there while
    // the frame closes.
    main.reset();
    boxes.reset();
}

// Switches to typed dice, so that a throw takes its sum from these three boxes and draws nothing
// for the dice. The texts go in as given, which lets a test type something that is no number.
void TestFrmGrenades::typeDice(const QString& one, const QString& two, const QString& three)
{
    frmWurf& d = dice();
    // click() toggles, so it may be used only while the box is checked; a second call in the same
    // test would otherwise turn automatic rolling on again.
    if (d.chkWurf->isChecked()) {
        d.chkWurf->click();
    }
    d.txtDice1->setText(one);
    d.txtDice2->setText(two);
    d.txtDice3->setText(three);
}

// Setting the texts does not move the focus, which refusalSaysWhatHappened() relies on. Numbers
// are written with a decimal comma.
void TestFrmGrenades::fillThrow(const QString& weight, const QString& strength, const QString& throwing)
{
    window->txtGewicht->setText(weight);
    window->txtST->setText(strength);
    window->txtWerfen->setText(throwing);
}

void TestFrmGrenades::opensWithItsInitialValues()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Granaten"));
    QCOMPARE(window->palette().color(QPalette::Window), QColor(192, 192, 192));
    for (QLineEdit* box : {window->txtGewicht, window->txtST, window->txtWerfen, window->txtWeite,
                           window->txtSchaden}) {
        QVERIFY(box->text().isEmpty());
    }
    QVERIFY(window->txtWeite->isReadOnly());
    QVERIFY(window->txtSchaden->isReadOnly());
    QCOMPARE(window->txtSchaden->palette().color(QPalette::Base), QColor(224, 224, 224));
    QVERIFY(window->optFl->isChecked());
    QVERIFY(!window->chkFW->isChecked());
    QCOMPARE(redMarks(*window), 0);
    QCOMPARE(window->lblTreffer->colour(), black);
    QVERIFY(window->lblAbweichung->text().isEmpty());
    // The arrows are numbered from 1 to 6 like their object names; element 0 is no arrow, which is
    // why redMarks() also starts at 1.
    for (int k = 1; k <= 6; ++k) {
        QCOMPARE(window->findChild<ScatterMark*>(QStringLiteral("lblPfeil(%1)").arg(k)),
                 window->lblPfeil[static_cast<std::size_t>(k)]);
    }
    // Activation and focus arrive through the event loop, so the focus is polled and not compared
    // once.
    QApplication::setActiveWindow(main.get());
    QTRY_COMPARE(QApplication::focusWidget(), window->txtGewicht);
    // Neither helper window is there before the first throw.
    QVERIFY(main->findChild<frmWurf*>() == nullptr);
    QVERIFY(boxes->seen().isEmpty());
}

// The two lists are read as parallel columns of 18 rows: the first rises from 0,05 to 10 while the
// second falls from 3,5 to 0,05. Checking the ends and one inner row catches a shifted or reversed
// list.
void TestFrmGrenades::hiddenListsShowTheThrowTable()
{
    QVERIFY(!window->lstTab1->isVisible());
    QVERIFY(!window->lstTab2->isVisible());
    QCOMPARE(window->lstTab1->count(), 18);
    QCOMPARE(window->lstTab2->count(), 18);
    QCOMPARE(window->lstTab1->item(0)->text(), QStringLiteral("0,05"));
    QCOMPARE(window->lstTab1->item(6)->text(), QStringLiteral("0,375"));
    QCOMPARE(window->lstTab1->item(17)->text(), QStringLiteral("10"));
    QCOMPARE(window->lstTab2->item(0)->text(), QStringLiteral("3,5"));
    QCOMPARE(window->lstTab2->item(17)->text(), QStringLiteral("0,05"));
}

// A sum up to the throwing value hits and shows "--m"; above it the margin is the difference in
// metres, for instance 4 + 4 + 5 = 13 against 12 gives "1m".
void TestFrmGrenades::hitOrMissAtTheMargin_data()
{
    QTest::addColumn<QString>("throwing");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<QString>("margin");
    QTest::newRow("12 against 12 hits") << "12" << QStringList{"4", "4", "4"} << true << "--m";
    QTest::newRow("13 against 12 misses by 1m") << "12" << QStringList{"4", "4", "5"} << false << "1m";
    // Rounded up to 13, the value would turn this throw into a hit.
    QTest::newRow("12,5 counts as 12") << "12,5" << QStringList{"4", "4", "5"} << false << "1m";
    // With three different faces, reading one box in place of another changes the sum, which three
    // equal dice would hide.
    QTest::newRow("4, 5 and 6 give 15") << "10" << QStringList{"4", "5", "6"} << false << "5m";
}

// Weight and strength are the same in all rows, so distance and damage must stay at 19 and "Stoß
// -1 pro W" whether the throw hits or misses.
void TestFrmGrenades::hitOrMissAtTheMargin()
{
    QFETCH(QString, throwing);
    QFETCH(QStringList, typed);
    QFETCH(bool, hit);
    QFETCH(QString, margin);
    typeDice(typed[0], typed[1], typed[2]);
    fillThrow(QStringLiteral("1,1"), QStringLiteral("10"), throwing);
    window->cmdOK->click();

    QCOMPARE(window->txtWeite->text(), QStringLiteral("19"));
    QCOMPARE(window->txtSchaden->text(), QStringLiteral("Stoß -1 pro W"));
    const int sum = typed[0].toInt() + typed[1].toInt() + typed[2].toInt();
    QCOMPARE(dice().txtSum->text(), QString::number(sum));
    QCOMPARE(window->lblAbweichung->text(), margin);
    QCOMPARE(redMarks(*window), 1);
    // Together with the count of one red mark, this says that a miss colours exactly one arrow.
    // Which arrow is left open, because the direction is random.
    QCOMPARE(window->lblTreffer->colour() == red, hit);
    QVERIFY(boxes->seen().isEmpty());
}

// Replays the program's draws on a copy of the generator and expects the same faces, margin and
// mark. The replay has to keep the program's order: the three dice first, then the scatter.
void TestFrmGrenades::automaticRollThroughTheDiceWindow()
{
    QAction* diceEntry = main->findChild<QAction*>(QStringLiteral("mnWurf"));
    fillThrow(QStringLiteral("0,5"), QStringLiteral("7"), QStringLiteral("10"));
    // The copy must be taken before the click; afterwards the shared generator has moved on and
    // the faces could no longer be predicted.
    RandomSource expected = sharedRandom();
    window->cmdOK->click();

    // The throw opened the dice window, with its initial values and no mark.
    auto* opened = main->findChild<frmWurf*>();
    QVERIFY(opened != nullptr);
    QVERIFY(opened->isVisible());
    QVERIFY(opened->chkWurf->isChecked());
    // Opening the window through a throw leaves the menu entry unmarked, which is the state that
    // the two triggers at the end start from.
    QVERIFY(!diceEntry->isChecked());
    QCOMPARE(window->txtWeite->text(), QStringLiteral("18"));

    // The dice shown are the ones drawn, and the mark follows from their sum.
    int sum = 0;
    for (QLineEdit* die : {opened->txtDice1, opened->txtDice2, opened->txtDice3}) {
        // One reseeding goes before each die, not one before all three; leaving it out would put
        // the copy out of step with the program.
        expected.reseedFromClock();
        const int face = dieFromDraw(expected.draw());
        QCOMPARE(die->text(), QString::number(face));
        sum += face;
    }
    QCOMPARE(opened->txtSum->text(), QString::number(sum));
    // The 10 is the throwing value filled in above and has to change with it. The copy goes in as
    // the dice left it, without another reseeding.
    const ScatterResult scatter = scatterRoll(sum, 10, expected);
    QCOMPARE(window->lblAbweichung->text(), scatter.marginText);
    if (scatter.hit) {
        QCOMPARE(window->lblTreffer->colour(), red);
    } else {
        QCOMPARE(window->lblPfeil[static_cast<std::size_t>(scatter.direction)]->colour(), red);
    }
    QCOMPARE(redMarks(*window), 1);

    // The first choice of the entry only sets the mark; the next one closes.
    diceEntry->trigger();
    QVERIFY(diceEntry->isChecked());
    QCOMPARE(main->findChild<frmWurf*>(), opened);
    diceEntry->trigger();
    QVERIFY(main->findChild<frmWurf*>() == nullptr);
    boxes->clear(); // a rolled 17 or 18 may have warned
}

// A sum of 15 against 3 misses by 12, so each click moves the red mark to the arrow of a new
// random direction. The dice are typed, so the scatter alone uses the generator and one
// scatterRoll() on the copy stands for one click.
void TestFrmGrenades::twoMissesLeaveOnlyTheSecondArrowRed()
{
    typeDice(QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5"));
    fillThrow(QStringLiteral("1,1"), QStringLiteral("10"), QStringLiteral("3"));
    RandomSource expected = sharedRandom();
    const int first = scatterRoll(15, 3, expected).direction;
    int second = scatterRoll(15, 3, expected).direction;
    // The copy stays two throws ahead of the program. With the directions 4, 4, 2 the loop clicks
    // once for the first 4 and reads 2; the two clicks below then give 4 and 2. The variable first
    // needs no update, since the loop goes on only while both are equal.
    while (second == first) { // look for a pair of throws that land apart
        window->cmdOK->click();
        second = scatterRoll(15, 3, expected).direction;
    }
    window->cmdOK->click();
    window->cmdOK->click();
    QCOMPARE(redMarks(*window), 1);
    QCOMPARE(window->lblPfeil[static_cast<std::size_t>(second)]->colour(), red);
    QCOMPARE(window->lblAbweichung->text(), QStringLiteral("12m"));
    QVERIFY(boxes->seen().isEmpty());
}

// Makes a valid throw first, so that there is a result to keep, then one just above the limit. For
// strength 11 the limit is 137,5: 137,6 is refused and 137,5 still flies 1.
void TestFrmGrenades::tooHeavyKeepsThePreviousThrow()
{
    typeDice(QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5"));
    fillThrow(QStringLiteral("1,1"), QStringLiteral("10"), QStringLiteral("3"));
    window->cmdOK->click();
    const QString damage = window->txtSchaden->text();
    const QString margin = window->lblAbweichung->text();
    QCOMPARE(redMarks(*window), 1);

    window->chkFW->click(); // the bonus does not lift the limit
    fillThrow(QStringLiteral("137,6"), QStringLiteral("11"), QStringLiteral("18"));
    window->cmdOK->click();
    QCOMPARE(boxes->take(),
             describedBoxes({okBox(QMessageBox::Warning, QStringLiteral("Zu schwer"),
                                   QStringLiteral("Der Gegenstand ist zu schwer und kann von "
                                                  "diesem Charakter nicht geworfen werden!"))}));
    // Only the distance is emptied by the refusal; damage, margin and mark still belong to the
    // throw before.
    QVERIFY(window->txtWeite->text().isEmpty());
    QCOMPARE(window->txtSchaden->text(), damage);
    QCOMPARE(window->lblAbweichung->text(), margin);
    QCOMPARE(redMarks(*window), 1);

    // Exactly the limit is accepted.
    window->txtGewicht->setText(QStringLiteral("137,5"));
    window->cmdOK->click();
    QCOMPARE(window->txtWeite->text(), QStringLiteral("1"));
    QCOMPARE(window->txtSchaden->text(), QStringLiteral("N/A"));
    QVERIFY(boxes->seen().isEmpty());
}

// Each row leads to exactly one box and names the field that gets the focus. When strength is fine
// by itself and only the bonus takes it out of range, the blame goes to txtWerfen and not to
// txtST.
void TestFrmGrenades::refusalSaysWhatHappened_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("strength");
    QTest::addColumn<QString>("throwing");
    QTest::addColumn<bool>("withSkill");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("focus");

    const QString invalid = QStringLiteral("Ungültige Eingabe");
    // The icon travels as an int in the table, and the test turns it back into a
    // QMessageBox::Icon.
    const int critical = QMessageBox::Critical;
    const QString effective = QStringLiteral(
        "Die Stärke ergibt mit dem Bonus aus dem Werfen-Fertigkeitswert gerundet keinen Wert von 1 bis "
        "32767. Bitte prüfen Sie den Werfen-Fertigkeitswert!");
    const QString strength = QStringLiteral(
        "Bitte geben Sie für die Stärke eine Zahl an, die gerundet 1 bis 32767 ergibt (z. B. 10)!");
    const QString weight =
        QStringLiteral("Bitte geben Sie für das Gewicht eine gültige Zahl ab 0 an (z. B. 2,5)!");
    const QString noWeight = QStringLiteral("Bitte geben Sie das Gewicht des zu werfenden Gegenstandes an!");
    QTest::newRow("no weight") << "" << "10" << "12" << false << "Gewicht angeben" << noWeight << critical
                               << "txtGewicht";
    QTest::newRow("a weight of zero") << "0" << "10" << "12" << false << "Gewicht angeben" << noWeight
                                      << critical << "txtGewicht";
    QTest::newRow("ST a word")
        << "1" << "zehn" << "12" << false << invalid << strength << critical << "txtST";
    QTest::newRow("the bonus lifts ST 32767 out of range")
        << "1" << "32767" << "12" << true << invalid << effective << critical << "txtWerfen";
    QTest::newRow("throwing value -60 takes ST 10 down to 0")
        << "1" << "10" << "-60" << true << invalid << effective << critical << "txtWerfen";
    // 32767,5 goes up to 32768 here, while 0,5 goes down to 0 in the next row: a half is rounded
    // to the even neighbour. Rounding halves always up would accept 0,5 as 1, and always down
    // would accept 32767,5.
    QTest::newRow("ST 32767,5 rounds out of range")
        << "1" << "32767,5" << "" << false << invalid << strength << critical << "txtST";
    QTest::newRow("ST 0,5 rounds to 0")
        << "0,1" << "0,5" << "" << false << invalid << strength << critical << "txtST";
    QTest::newRow("a negative weight")
        << "-1" << "10" << "" << false << invalid << weight << critical << "txtGewicht";
    // Too heavy blames no box: the focus stays on the button.
    QTest::newRow("a weight of 400 nines")
        << QString(400, u'9') << "10" << "12" << true << "Zu schwer"
        << "Der Gegenstand ist zu schwer und kann von diesem Charakter nicht geworfen werden!"
        << int(QMessageBox::Warning) << "cmdOK";
}

// A refused throw must stop before anything is rolled: no distance, no dice window and no red
// mark.
void TestFrmGrenades::refusalSaysWhatHappened()
{
    QFETCH(QString, weight);
    QFETCH(QString, strength);
    QFETCH(QString, throwing);
    QFETCH(bool, withSkill);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(QString, focus);
    QApplication::setActiveWindow(main.get());
    QTRY_COMPARE(QApplication::focusWidget(), window->txtGewicht);
    // Where the user's click left it, so that each box named has to take the focus.
    window->cmdOK->setFocus();
    fillThrow(weight, strength, throwing);
    // click() on the box does not take the focus from cmdOK. With the area target still selected
    // it also leaves the throwing value as typed, so -60 reaches the throw unchanged.
    if (withSkill) {
        window->chkFW->click();
    }
    window->cmdOK->click();
    QCOMPARE(boxes->take(), describedBoxes({okBox(QMessageBox::Icon(icon), title, text)}));
    // The window's own focus widget is asked, which does not depend on the window being active
    // once the message box has closed.
    QCOMPARE(window->focusWidget()->objectName(), focus);
    QVERIFY(window->txtWeite->text().isEmpty());
    QVERIFY(main->findChild<frmWurf*>() == nullptr);
    QCOMPARE(redMarks(*window), 0);
}

// Both values stop the roll with the same title but different texts. 400 nines are a well-formed
// number, but beyond the range of a double, which ends near 1.8e308.
void TestFrmGrenades::unreadableThrowingValueRollsNothing_data()
{
    QTest::addColumn<QString>("throwing");
    QTest::addColumn<QString>("text");
    QTest::newRow("no throwing value")
        << QString()
        << "Bitte geben Sie den Werfen-Fertigkeitswert als Zahl an (z. B. 12), damit der Wurf ausgewertet "
           "werden kann!";
    // Without FW the throw itself does not need the value, so the distance
    // stands; the roll is refused, and the text says what is wrong with it.
    QTest::newRow("a throwing value of 400 nines")
        << QString(400, u'9')
        << "Der Werfen-Fertigkeitswert ist zu groß, um damit zu rechnen. Bitte geben Sie einen kleineren "
           "Wert an (z. B. 12), damit der Wurf ausgewertet werden kann!";
}

// Distance and damage do not need the throwing value while FW is off, so they are written although
// the roll is refused. The missing dice window shows that the value is checked before the dice are
// asked for.
void TestFrmGrenades::unreadableThrowingValueRollsNothing()
{
    QFETCH(QString, throwing);
    QFETCH(QString, text);
    fillThrow(QStringLiteral("1,1"), QStringLiteral("10"), throwing);
    window->cmdOK->click();
    QCOMPARE(boxes->take(), describedBoxes({okBox(QMessageBox::Warning,
                                                  QStringLiteral("Werfen-Fertigkeitswert angeben"), text)}));
    QCOMPARE(window->txtWeite->text(), QStringLiteral("19"));
    QCOMPARE(window->txtSchaden->text(), QStringLiteral("Stoß -1 pro W"));
    QVERIFY(main->findChild<frmWurf*>() == nullptr);
    QVERIFY(window->lblAbweichung->text().isEmpty());
}

void TestFrmGrenades::unreadableTypedDieWritesNoSum()
{
    typeDice(QStringLiteral("4"), QStringLiteral("x"), QStringLiteral("6"));
    // A marker put in by hand: if the program cleared the sum or wrote one from the two readable
    // dice, 4 + 6 = 10, the 9 would be gone.
    dice().txtSum->setText(QStringLiteral("9"));
    fillThrow(QStringLiteral("1,1"), QStringLiteral("10"), QStringLiteral("12"));
    window->cmdOK->click();
    QCOMPARE(boxes->take(),
             describedBoxes({okBox(QMessageBox::Warning, QStringLiteral("Würfel angeben"),
                                   QStringLiteral("Bitte geben Sie im Würfelfenster alle drei Würfel als "
                                                  "Zahlen an oder schalten Sie \"Auto-Würfeln\" ein!"))}));
    QCOMPARE(dice().txtSum->text(), QStringLiteral("9"));
    QVERIFY(window->lblAbweichung->text().isEmpty());
    QCOMPARE(redMarks(*window), 0);
}

// Looks at the window from within the open warning, where neither mark nor margin may show yet,
// and again after it, when 18 against 12 gives "6m".
void TestFrmGrenades::criticalSumWarnsBeforeTheResult()
{
    typeDice(QStringLiteral("6"), QStringLiteral("6"), QStringLiteral("6"));
    fillThrow(QStringLiteral("1,1"), QStringLiteral("10"), QStringLiteral("12"));
    // Neither start value can pass the checks below, so the test also fails when the hook is never
    // called.
    int redWhileWarning = -1;
    QString marginWhileWarning = QStringLiteral("unseen");
    boxes->whileOpen = [&](const SeenMessageBox&) {
        redWhileWarning = redMarks(*window);
        marginWhileWarning = window->lblAbweichung->text();
    };
    window->cmdOK->click();
    QCOMPARE(boxes->take(),
             describedBoxes({okBox(QMessageBox::Critical, QStringLiteral("WURFERGEBNIS: 18 !!!"),
                                   QStringLiteral("KRITISCHER FEHLER!!!\r\nDieser Wurf ging TOTAL daneben!"
                                                  "\r\n\r\n... und möge Gott mit dir sein..."))}));
    QCOMPARE(redWhileWarning, 0);
    QVERIFY(marginWhileWarning.isEmpty());
    QCOMPARE(redMarks(*window), 1);
    QCOMPARE(window->lblAbweichung->text(), QStringLiteral("6m"));
}

// The value is 3 lower exactly while a point target is chosen and FW is off. From 12: optPnt gives
// 9, FW on gives 12 back, optFl and FW off change nothing, optPnt gives 9 again and optFl 12.
void TestFrmGrenades::adjustmentsFollowTheClicks_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("the full round from 12")
        << "12" << QStringList{"optPnt", "chkFW", "optFl", "chkFW", "optPnt", "optFl"}
        << QStringList{"9", "12", "12", "12", "9", "12"};
    // The half goes with the first adjustment, 12,5 to 12 to 9, and adding 3 again brings back 12
    // and not 12,5.
    QTest::newRow("12,5 loses its half") << "12,5" << QStringList{"optPnt", "optFl"} << QStringList{"9", "12"};
    QTest::newRow("FW on an area target never moves")
        << "11" << QStringList{"chkFW", "chkFW", "chkFW"} << QStringList{"11", "11", "11"};
    QTest::newRow("point target with FW, then FW off")
        << "14" << QStringList{"chkFW", "optPnt", "chkFW", "chkFW"} << QStringList{"14", "14", "11", "14"};
    QTest::newRow("the selected option again changes nothing")
        << "12" << QStringList{"optFl", "optPnt", "optPnt"} << QStringList{"12", "9", "9"};
    QTest::newRow("negative values") << "1" << QStringList{"optPnt"} << QStringList{"-2"};
}

// Compares after each click and not only at the end, since two wrong steps of 3 could cancel out.
// A row needs as many values as clicks.
void TestFrmGrenades::adjustmentsFollowTheClicks()
{
    QFETCH(QString, start);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, values);
    window->txtWerfen->setText(start);
    for (qsizetype i = 0; i < clicks.size(); ++i) {
        // The clicks are object names; the common base class finds the radio buttons as well as
        // the check box.
        window->findChild<QAbstractButton*>(clicks[i])->click();
        QCOMPARE(window->txtWerfen->text(), values[i]);
    }
    QVERIFY(boxes->seen().isEmpty());
}

// Both clicks would move a readable number by 3, first down and then up. Here the buttons switch
// all the same, and the text stays as typed without a message.
void TestFrmGrenades::adjustmentOfAnUnreadableValueKeepsIt()
{
    window->optPnt->click();
    QVERIFY(window->optPnt->isChecked());
    QVERIFY(window->txtWerfen->text().isEmpty());
    window->txtWerfen->setText(QStringLiteral("1,,2"));
    window->chkFW->click();
    QVERIFY(window->chkFW->isChecked());
    QCOMPARE(window->txtWerfen->text(), QStringLiteral("1,,2"));
    QVERIFY(boxes->seen().isEmpty());
}

// A usable skill is taken over as it stands and turns FW on, whatever the target. Without one,
// dexterity is used and FW goes off, less 3 for a point target: 11 becomes 8. The state of FW
// before the link makes no difference.
void TestFrmGrenades::linkCharacter_data()
{
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("dexterity");
    QTest::addColumn<bool>("pointTarget");
    QTest::addColumn<bool>("fwBefore");
    QTest::addColumn<QString>("throwing");
    QTest::addColumn<bool>("fwAfter");
    QTest::newRow("skill, area target") << "14" << "11" << false << false << "14" << true;
    QTest::newRow("skill, point target, FW already on") << "14" << "11" << true << true << "14" << true;
    QTest::newRow("skill, point target") << "14" << "11" << true << false << "14" << true;
    QTest::newRow("no skill, area target, FW on") << "-" << "11" << false << true << "11" << false;
    QTest::newRow("no skill, point target") << "-" << "11" << true << false << "8" << false;
    QTest::newRow("skill 0 counts as none") << "0" << "11" << true << true << "8" << false;
    QTest::newRow("empty skill counts as none") << "" << "11" << false << false << "11" << false;
    // In binary doubles 10.3 - 3 is 7.300000000000001 and 8.2 - 3 is 5.199999999999999; the field
    // has to show 7,3 and 5,2. Unlike the adjustment by clicks, the link keeps the fraction.
    QTest::newRow("DX 10,3 for a point target, without binary noise")
        << "-" << "10,3" << true << false << "7,3" << false;
    QTest::newRow("DX 8,2 for a point target, without binary noise")
        << "-" << "8,2" << true << false << "5,2" << false;
    QTest::newRow("DX 10,3 for an area target, as it stands")
        << "-" << "10,3" << false << false << "10,3" << false;
}

void TestFrmGrenades::linkCharacter()
{
    QFETCH(QString, skill);
    QFETCH(QString, dexterity);
    QFETCH(bool, pointTarget);
    QFETCH(bool, fwBefore);
    QFETCH(QString, throwing);
    QFETCH(bool, fwAfter);
    frmPlayers& character = main->playersWindow();
    character.txtST->setText(QStringLiteral("12"));
    character.txtWerfen->setText(skill);
    character.txtGE->setText(dexterity);
    // Target and FW are set while txtWerfen is still empty, so these clicks adjust nothing and the
    // value compared below comes from the link alone.
    if (pointTarget) {
        window->optPnt->click();
    }
    if (fwBefore) {
        window->chkFW->click();
    }
    window->cmdLinkChar->click();
    QCOMPARE(window->txtST->text(), QStringLiteral("12"));
    QCOMPARE(window->txtWerfen->text(), throwing);
    QCOMPARE(window->chkFW->isChecked(), fwAfter);
    QVERIFY(boxes->seen().isEmpty());
}

// With an empty dexterity there is nothing to take 3 from, so the throwing value must stay empty
// and not become -3. FW is switched on first so that its going off can be seen.
void TestFrmGrenades::linkWithUnreadableDexterityForAPointTarget()
{
    window->optPnt->click();
    window->chkFW->click();
    // The character window is not open: the link opens it, empty, unchecked.
    window->cmdLinkChar->click();
    QVERIFY(main->findChild<frmPlayers*>() != nullptr);
    QVERIFY(window->txtST->text().isEmpty());
    QVERIFY(window->txtWerfen->text().isEmpty());
    QVERIFY(!window->chkFW->isChecked());
    // The link opens a second window in the workspace, yet the grenade window has to be the active
    // one afterwards.
    QCOMPARE(main->workspace()->activeSubWindow(), window->parentWidget());
    QVERIFY(boxes->seen().isEmpty());
}

// The key goes to the text box and cmdOK is never clicked, so the result can only come from
// Return. 1 + 1 + 1 = 3 against 12 is a hit.
void TestFrmGrenades::enterInANumberBoxThrows()
{
    typeDice(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    fillThrow(QStringLiteral("1,1"), QStringLiteral("10"), QStringLiteral("12"));
    window->txtWerfen->setFocus();
    QTest::keyClick(window->txtWerfen, Qt::Key_Return);
    QCOMPARE(window->lblAbweichung->text(), QStringLiteral("--m"));
    QCOMPARE(window->lblTreffer->colour(), red);
}

// Starts from txtGewicht, so the initial focus has to be there before the first Tab. Each key goes
// to the widget reached by the one before, so one wrong step puts the rest off too.
void TestFrmGrenades::tabOrder()
{
    QApplication::setActiveWindow(main.get());
    QTRY_COMPARE(QApplication::focusWidget(), window->txtGewicht);
    // The read-only fields txtWeite and txtSchaden are stops as well. Of the two radio buttons
    // only optFl appears, because Qt lets Tab reach just the checked button of an exclusive group.
    const QList<QWidget*> order = {window->txtST, window->txtWerfen, window->cmdLinkChar, window->cmdOK,
                                   window->txtWeite, window->chkFW, window->optFl, window->txtSchaden};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// Supplies main() with a QApplication. The moc file has to be included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestFrmGrenades)
#include "tst_frmgrenades.moc"
