/*
 * Checks how the throwing value follows the kind of target and the use of a skill. A throw at a
 * point target without a skill costs 3, and the other functions build on that offset: one corrects
 * a value already entered when either setting changes, the other picks skill or DX when a
 * character is linked. They treat fractions differently: a correction drops them, linking keeps
 * them.
 */
#include "throw/throwingvalue.h"

#include <QTest>

class TestThrowingValue : public QObject
{
    Q_OBJECT
private slots:
    void offset_data();
    void offset();
    void adjusted_data();
    void adjusted();
    void linked_data();
    void linked();
};

void TestThrowingValue::offset_data()
{
    QTest::addColumn<bool>("pointTarget");
    QTest::addColumn<bool>("withSkill");
    QTest::addColumn<int>("offset");
    QTest::newRow("area target without skill") << false << false << 0;
    QTest::newRow("area target with skill") << false << true << 0;
    QTest::newRow("point target without skill") << true << false << -3;
    QTest::newRow("point target with skill") << true << true << 0;
}

void TestThrowingValue::offset()
{
    QFETCH(bool, pointTarget);
    QFETCH(bool, withSkill);
    QFETCH(int, offset);
    // Point target first, skill second. Both are bool, so the compiler would accept them swapped.
    QCOMPARE(pointTargetOffset({pointTarget, withSkill}), offset);
}

void TestThrowingValue::adjusted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pointBefore");
    QTest::addColumn<bool>("skillBefore");
    QTest::addColumn<bool>("pointAfter");
    QTest::addColumn<bool>("skillAfter");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("expected");
    // The value moves by the new offset less the old one: -3 - 0 turns 12 into 9. The next row
    // goes back by 0 - (-3) = 3.
    QTest::newRow("point target chosen") << "12" << false << false << true << false << true << "9";
    QTest::newRow("area target chosen") << "9" << true << false << false << false << true << "12";
    // Checking the skill lifts the offset from -3 to 0, so the 3 taken off earlier comes back.
    QTest::newRow("FW checked at a point target") << "9" << true << false << true << true << true << "12";
    QTest::newRow("FW unchecked at a point target") << "12" << true << true << true << false << true << "9";
    QTest::newRow("FW at an area target moves nothing")
        << "12" << false << false << false << true << false << "";
    QTest::newRow("target changed with FW moves nothing")
        << "12" << false << true << true << true << false << "";
    QTest::newRow("a fraction is lost") << "12,5" << false << false << true << false << true << "9";
    // -0.5 + 3 = 2.5 goes down to 2. Dropping the fraction towards zero before adding would give
    // 3.
    QTest::newRow("a negative fraction goes down")
        << "-0,5" << true << false << false << false << true << "2";
    QTest::newRow("below zero") << "1" << false << false << true << false << true << "-2";
    // The offset is 0 before and after, so nothing is returned and the text keeps its fraction;
    // rounding happens only when the value moves.
    QTest::newRow("a fraction kept while nothing moves")
        << "12,5" << false << false << false << true << false << "";
    QTest::newRow("empty stays") << "" << false << false << true << false << false << "";
    QTest::newRow("full stop stays") << "12.5" << false << false << true << false << false << "";
    QTest::newRow("beyond the doubles stays")
        << QString(400, u'9') << false << false << true << false << false << "";
    // At this size neighbouring doubles lie thousands apart, so taking off 3 gives the same
    // number. It still counts as changed, and the text has to come back in full digits without an
    // exponent.
    QTest::newRow("huge but finite moves")
        << "1" + QString(20, u'0') << false << false << true << false << true << "1" + QString(20, u'0');
}

void TestThrowingValue::adjusted()
{
    QFETCH(QString, text);
    QFETCH(bool, pointBefore);
    QFETCH(bool, skillBefore);
    QFETCH(bool, pointAfter);
    QFETCH(bool, skillAfter);
    QFETCH(bool, changed);
    QFETCH(QString, expected);
    const std::optional<QString> adjusted =
        adjustedThrowingValue(text, {pointBefore, skillBefore}, {pointAfter, skillAfter});
    QCOMPARE(adjusted.has_value(), changed);
    // Without a change there is no text to compare; the empty expected column of those rows is
    // only a filler.
    if (changed) {
        QCOMPARE(*adjusted, expected);
    }
}

void TestThrowingValue::linked_data()
{
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("dexterity");
    QTest::addColumn<bool>("pointTarget");
    QTest::addColumn<QString>("throwing");
    QTest::addColumn<bool>("withSkill");
    QTest::newRow("a skill at an area target") << "14" << "11" << false << "14" << true;
    QTest::newRow("a skill at a point target") << "14" << "11" << true << "14" << true;
    QTest::newRow("a skill taken as written") << "14,5" << "11" << true << "14,5" << true;
    // The skill text is passed on without being read as a number, so even a word gets through with
    // the skill switched on.
    QTest::newRow("a skill that is no number") << "gut" << "11" << true << "gut" << true;
    QTest::newRow("\"-\" throws with DX") << "-" << "11" << false << "11" << false;
    QTest::newRow("\"0\" throws with DX") << "0" << "11" << false << "11" << false;
    QTest::newRow("nothing throws with DX") << "" << "11" << false << "11" << false;
    // "No skill" is decided by the text: "-", "0" and an empty text mean none, while "0,0" does
    // not match and is taken as a skill.
    QTest::newRow("\"0,0\" is a skill") << "0,0" << "11" << false << "0,0" << true;
    QTest::newRow("DX at a point target is 3 less") << "-" << "11" << true << "8" << false;
    QTest::newRow("DX as written at an area target") << "-" << "11,50" << false << "11,50" << false;
    // 11.5 - 3 = 8.5 keeps its half here, while adjusting 12,5 for a point target gives a plain 9.
    QTest::newRow("a fraction of DX kept at a point target") << "-" << "11,5" << true << "8,5" << false;
    // The 3 cannot be taken off a word, so the result is empty. At an area target nothing is
    // calculated and the same word is passed on as it is.
    QTest::newRow("DX no number at a point target") << "" << "elf" << true << "" << false;
    QTest::newRow("DX beyond the doubles at a point target")
        << "" << QString(400, u'9') << true << "" << false;
    QTest::newRow("DX no number at an area target") << "" << "elf" << false << "elf" << false;
}

void TestThrowingValue::linked()
{
    QFETCH(QString, skill);
    QFETCH(QString, dexterity);
    QFETCH(bool, pointTarget);
    QFETCH(QString, throwing);
    QFETCH(bool, withSkill);
    const LinkedThrowing linked = linkedThrowingValue(skill, dexterity, pointTarget);
    QCOMPARE(linked.throwingText, throwing);
    QCOMPARE(linked.withSkill, withSkill);
}

QTEST_APPLESS_MAIN(TestThrowingValue)
#include "tst_throwingvalue.moc"
