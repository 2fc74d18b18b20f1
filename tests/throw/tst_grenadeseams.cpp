/*
 * Clicks through a real grenade window while one fake supplies the dice sum and another the
 * character's texts. For each run of a test function, init() builds the window on reset fakes; the
 * test then sets the fakes, clicks a button and reads the labels, text fields and recorded message
 * boxes. The window works with the fixture's own fake objects, so values set after its
 * construction still reach it and the counters can be read back. The fakes therefore have to
 * outlive the window.
 */
#include "common/accessibility.h"
#include "common/randomsource.h"
#include "throw/frmGrenades.h"
#include "throw/scattermark.h"
#include "throw/throwpartners.h"

#include "messageboxwatcher.h"
#include "scattermarks.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(ThrowerTexts)

namespace {

const QColor red(255, 0, 0);

// Dice that give a sum chosen by the test, and note what the grenade window
// shows while they roll.
class FakeDice final : public ThrowDice
{
public:
    bool ready = true;
    int sum = 0;
    int rolls = 0;
    // Minus one stands for "no roll yet", so a test that expects 0 marks cannot pass just because
    // the dice were left alone.
    int redMarksWhileRolling = -1;
    // Has to be set before roll() runs, since calling an empty std::function throws.
    std::function<int()> countRedMarks;

    bool canRoll() override { return ready; }
    int roll() override
    {
        ++rolls;
        // Counting here, in the middle of the click handler, catches the state between clearing
        // the old mark and setting the new one, which is gone once click() returns.
        redMarksWhileRolling = countRedMarks();
        return sum;
    }
};

class FakeThrower final : public Thrower
{
public:
    ThrowerTexts texts;
    int asked = 0;

    ThrowerTexts throwerTexts() override
    {
        ++asked;
        return texts;
    }
};

} // namespace

// The grenade window on its own, with fakes for the dice and the thrower in
// place of the dice window and the character sheet.
class TestGrenadeSeams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rollsThroughTheDiceItIsHanded_data();
    void rollsThroughTheDiceItIsHanded();
    void diceThatCannotRollRollNothing();
    void takesTheThrowerItIsHanded_data();
    void takesTheThrowerItIsHanded();

private:

    // Members are destroyed in reverse order, so the window goes before the watcher and the two
    // fakes it was built with.
    FakeDice dice;
    FakeThrower thrower;
    std::unique_ptr<MessageBoxWatcher> boxes;
    std::unique_ptr<frmGrenades> window;
};

void TestGrenadeSeams::initTestCase()
{
    installAccessibility();
}

void TestGrenadeSeams::init()
{
    // Resets ready, sum and the counters in place. It also wipes countRedMarks, which is why that
    // is set again right after.
    dice = FakeDice{};
    // The lambda looks up window only when it is called, so it can be set before the window
    // exists.
    dice.countRedMarks = [this] { return redMarks(*window); };
    thrower = FakeThrower{};
    boxes = std::make_unique<MessageBoxWatcher>();
    window = std::make_unique<frmGrenades>(dice, thrower);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // A source built from constants replaces the shared one, so that draws made in an earlier run
    // have no effect on this one.
    sharedRandom() = RandomSource(11, [] { return std::uint64_t{99}; });
}

void TestGrenadeSeams::cleanup()
{
    window.reset();
    boxes.reset();
}

void TestGrenadeSeams::rollsThroughTheDiceItIsHanded_data()
{
    QTest::addColumn<int>("sum");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<bool>("hit");
    // All rows throw against 12: a sum of 12 hits, 13 misses by 13 - 12 = 1 metre and 18 by 6
    // metres.
    QTest::newRow("at the throwing value") << 12 << "--m" << true;
    QTest::newRow("one above it") << 13 << "1m" << false;
    QTest::newRow("a critical failure") << 18 << "6m" << false;
}

void TestGrenadeSeams::rollsThroughTheDiceItIsHanded()
{
    QFETCH(int, sum);
    QFETCH(QString, margin);
    QFETCH(bool, hit);
    window->txtGewicht->setText(QStringLiteral("0,5"));
    window->txtST->setText(QStringLiteral("10"));
    window->txtWerfen->setText(QStringLiteral("12"));
    // A mark of an earlier throw, which the roll must find cleared.
    window->lblPfeil[2]->setMarked(true);
    dice.sum = sum;

    window->cmdOK->click();
    QCOMPARE(dice.rolls, 1);
    QCOMPARE(dice.redMarksWhileRolling, 0);
    QCOMPARE(window->lblAbweichung->text(), margin);
    QCOMPARE(window->lblTreffer->colour() == red, hit);
    // One mark in total for either outcome: on a hit it is lblTreffer, on a miss one of the
    // others. Which one is left to chance and so not checked.
    QCOMPARE(redMarks(*window), 1);
    // 0,5 kg at ST 10 is a ratio of 0.05, which gives the factor 3.5 and so 35 metres, whatever
    // the dice show.
    QCOMPARE(window->txtWeite->text(), QStringLiteral("35"));
    QVERIFY(boxes->seen().isEmpty());
}

void TestGrenadeSeams::diceThatCannotRollRollNothing()
{
    // Valid inputs, the same as in the rolling test, so that the refusal can only come from the
    // dice.
    window->txtGewicht->setText(QStringLiteral("0,5"));
    window->txtST->setText(QStringLiteral("10"));
    window->txtWerfen->setText(QStringLiteral("12"));
    window->lblPfeil[4]->setMarked(true);
    window->lblAbweichung->setText(QStringLiteral("2m"));
    dice.ready = false;

    window->cmdOK->click();
    QCOMPARE(dice.rolls, 0);
    QCOMPARE(describedBoxes(boxes->seen()),
             describedBoxes({okBox(QMessageBox::Warning, QStringLiteral("Würfel angeben"),
                                   QStringLiteral("Bitte geben Sie im Würfelfenster alle drei Würfel als Zahlen "
                                                  "an oder schalten Sie \"Auto-Würfeln\" ein!"))}));
    // The earlier throw still shows, whole.
    QCOMPARE(window->lblPfeil[4]->colour(), red);
    QCOMPARE(window->lblAbweichung->text(), QStringLiteral("2m"));
}

void TestGrenadeSeams::takesTheThrowerItIsHanded_data()
{
    QTest::addColumn<ThrowerTexts>("texts");
    QTest::addColumn<bool>("pointTarget");
    QTest::addColumn<QString>("throwing");
    QTest::addColumn<bool>("withSkill");
    // The middle text is the skill, the last one DX. With "-" for the skill DX takes its place,
    // and a point target then costs 3: 11 - 3 = 8.
    QTest::newRow("a throwing skill") << ThrowerTexts{"12", "14", "11"} << false << "14" << true;
    QTest::newRow("no skill, an area target") << ThrowerTexts{"12", "-", "11"} << false << "11" << false;
    QTest::newRow("no skill, a point target") << ThrowerTexts{"12", "-", "11"} << true << "8" << false;
}

void TestGrenadeSeams::takesTheThrowerItIsHanded()
{
    QFETCH(ThrowerTexts, texts);
    QFETCH(bool, pointTarget);
    QFETCH(QString, throwing);
    QFETCH(bool, withSkill);
    // The target is chosen before the link button is pressed, so the 3 must come off while the
    // value is taken over, not through a later change of target.
    if (pointTarget) {
        window->optPnt->click();
    }
    thrower.texts = texts;

    window->cmdLinkChar->click();
    // The count starts before the window is built, so texts fetched during construction would show
    // up here too.
    QCOMPARE(thrower.asked, 1);
    QCOMPARE(window->txtST->text(), texts.strength);
    QCOMPARE(window->txtWerfen->text(), throwing);
    QCOMPARE(window->chkFW->isChecked(), withSkill);
    QVERIFY(boxes->seen().isEmpty());
}


QTEST_MAIN(TestGrenadeSeams)
#include "tst_grenadeseams.moc"
