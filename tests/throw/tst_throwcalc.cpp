/*
 * Pins down how weight, strength and throwing texts become a distance and a damage text, or a
 * refusal with its cause. CalcThrow is tested as a whole with one table of accepted and one of
 * refused inputs; the factor table, the distance text and the wording of the refusals have tests
 * of their own. In an accepted throw the weight divided by the rounded effective ST picks a
 * factor, and that factor multiplies the ST as typed. Input texts use a decimal comma, and
 * distances a full stop between thousands.
 */
#include "throw/throwcalc.h"
#include "throw/throwwords.h"

#include <QTest>

#include <algorithm>

// QTest keeps column values by their meta type, so both enums need one before addColumn() and
// QFETCH can use them.
Q_DECLARE_METATYPE(ThrowOutcome)
Q_DECLARE_METATYPE(ThrowInput)

class TestThrowCalc : public QObject
{
    Q_OBJECT
private slots:
    void computed_data();
    void computed();
    void refused_data();
    void refused();
    void multiplier_data();
    void multiplier();
    void distanceText_data();
    void distanceText();
    void invalidInputTextNamesTheField_data();
    void invalidInputTextNamesTheField();
};

void TestThrowCalc::computed_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("strength");
    QTest::addColumn<QString>("throwing");
    QTest::addColumn<bool>("withSkill");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("damage");

    // Weight texts that pass the text test and weigh nothing.
    QTest::newRow("0,0 takes the first row") << "0,0" << "10" << "" << false << "35" << "Stoß -2 pro W";
    // A missing weight is recognised by its text, not its number: "0" is refused, "00" goes on as
    // a weight of zero. The ratio 0 has the factor 3.5, and 7 * 3.5 = 24.5 shows as 25.
    QTest::newRow("00 takes the first row") << "00" << "7" << "" << false << "25" << "Stoß -2 pro W";
    QTest::newRow("zero weight with a minus sign") << "-0" << "10" << "" << false << "35" << "Stoß -2 pro W";

    // The skill bonus moves the row, never the distance's own strength.
    QTest::newRow("ST 10, 1,1 kg") << "1,1" << "10" << "" << false << "19" << "Stoß -1 pro W";
    // The rows fit a bonus of one sixth of the skill, rounded down, so 14 gives 2. The ratio drops
    // from 1.1 / 10 = 0.11 to 1.1 / 12, about 0.092, and the factor rises from 1.9 to 2.5, still
    // times 10.
    QTest::newRow("ST 10, 1,1 kg, skill 14") << "1,1" << "10" << "14" << true << "25" << "Stoß -1 pro W";
    QTest::newRow("skill 5 gives no bonus") << "0,5" << "10" << "5" << true << "35" << "Stoß -2 pro W";
    // Rounding down turns -1 / 6 into -1. The ratio 0.5 / 9 is then above 0.05, so the factor is
    // 3.0; rounding towards zero would leave the distance at 35.
    QTest::newRow("skill -1 takes one off") << "0,5" << "10" << "-1" << true << "30" << "Stoß -2 pro W";
    QTest::newRow("throwing text unread without FW") << "0,5" << "10" << "abc" << false << "35"
                                                     << "Stoß -2 pro W";
    // The limit of 12.5 * 11 = 137.5 comes from the ST without the bonus, and a weight equal to it
    // still passes. 11 * 0.05 = 0.55 metres shows as 1.
    QTest::newRow("skill 18 at exactly 12.5 times ST") << "137,5" << "11" << "18" << true << "1" << "N/A";
    // 40000 alone is out of range, but the bonus of -10000 leaves 30000. The sum has to be in
    // range, not the typed ST.
    QTest::newRow("bonus offsets a huge ST") << "1" << "40000" << "-60000" << true << "140.000"
                                             << "Stoß -1 pro W";
    // 0.3 + 1 = 1.3 rounds to 1 and is accepted. The distance of 0.3 * 0.6 = 0.18 metres is too
    // short to show, so an empty text does not mean a refusal.
    QTest::newRow("bonus lifts a small ST to 1") << "1" << "0,3" << "6" << true << "" << "Stoß";

    // Rounding of the effective ST: halves to the even neighbour.
    QTest::newRow("ST 10,5 counts 10 for the ratio") << "1,05" << "10,5" << "" << false << "20"
                                                     << "Stoß -1 pro W";
    // With 12 the ratio is exactly 0.1 and 11.5 * 2.5 = 28.75 shows as 29. Counting 11 would give
    // the factor 1.9 and a distance of 22.
    QTest::newRow("ST 11,5 counts 12 for the ratio") << "1,2" << "11,5" << "" << false << "29"
                                                     << "Stoß -1 pro W";
    QTest::newRow("ST 1,5 counts 2") << "0,0" << "1,5" << "" << false << "5" << "Stoß -2 pro W";
    QTest::newRow("ST 0,6 counts 1") << "1" << "0,6" << "" << false << "" << "Stoß";

    // Rows and the weight limit.
    QTest::newRow("ratio exactly on a limit") << "2,5" << "10" << "" << false << "12" << "Stoß";
    // 0.5 / 7 is about 0.071. Between the limits 0.06 and 0.1 the factor of the upper one holds,
    // and 7 * 2.5 = 17.5 shows as 18.
    QTest::newRow("ratio between two limits") << "0,5" << "7" << "" << false << "18" << "Stoß -2 pro W";
    QTest::newRow("exactly 12.5 times ST") << "125" << "10" << "" << false << "1" << "N/A";
    QTest::newRow("ratio above 10 takes the last row") << "100,1" << "10" << "" << false << "1" << "N/A";

    // Distance texts.
    QTest::newRow("0.3 m shows nothing") << "2" << "1" << "" << false << "" << "Stoß";
    QTest::newRow("12.5 m rounds up") << "0,4" << "5" << "" << false << "13" << "Stoß -2 pro W";
    // The ratio 1.25 has the factor 0.5, and half a metre is the shortest distance that is shown.
    QTest::newRow("0.5 m rounds up") << "1,25" << "1" << "" << false << "1" << "Stoß +1 pro W";
    QTest::newRow("thousands separator") << "10" << "400" << "" << false << "1.400" << "Stoß";
    QTest::newRow("largest ST") << "1" << "32767" << "" << false << "114.685" << "Stoß -1 pro W";
    // The bonus of -999995 leaves an effective ST of 5. The ratio 0.2 has the factor 1.5, which
    // multiplies the full 1000000.
    QTest::newRow("two separators") << "1" << "1000000" << "-5999970" << true << "1.500.000"
                                    << "Stoß -1 pro W";

    // Damage bands.
    QTest::newRow("ST 10, 0,9 kg") << "0,9" << "10" << "" << false << "25" << "Stoß -2 pro W";
    // The distance is 25 for 0,9 kg and for 1 kg, so only the damage text shows that a new band
    // starts at 1 kg.
    QTest::newRow("ST 10, 1 kg") << "1" << "10" << "" << false << "25" << "Stoß -1 pro W";
    QTest::newRow("ST 10, 5 kg") << "5" << "10" << "" << false << "8" << "Stoß +1 pro W";
    // Damage does not rise steadily with the weight: at ST 10 it is +1 for 5 kg, back to plain
    // "Stoß" for 15 kg and "N/A" for 35 kg.
    QTest::newRow("ST 10, 15 kg") << "15" << "10" << "" << false << "4" << "Stoß";
    QTest::newRow("ST 10, 35 kg") << "35" << "10" << "" << false << "2" << "N/A";
    QTest::newRow("ST 4, half the ST") << "2" << "4" << "" << false << "3" << "Stoß +1 pro W";
    // The weight alone does not settle the band: 0,9 kg gives -2 at ST 10, but 0,8 kg gives +1 at
    // ST 1.
    QTest::newRow("ST 1, 0,8 kg") << "0,8" << "1" << "" << false << "1" << "Stoß +1 pro W";
}

void TestThrowCalc::computed()
{
    QFETCH(QString, weight);
    QFETCH(QString, strength);
    QFETCH(QString, throwing);
    QFETCH(bool, withSkill);
    QFETCH(QString, distance);
    QFETCH(QString, damage);
    const ThrowResult result = CalcThrow(weight, strength, throwing, withSkill);
    QCOMPARE(result.outcome, ThrowOutcome::Computed);
    QCOMPARE(result.faultyInput, ThrowInput::None);
    QCOMPARE(result.distanceText, distance);
    QCOMPARE(result.damageText, damage);
}

void TestThrowCalc::refused_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("strength");
    QTest::addColumn<QString>("throwing");
    QTest::addColumn<bool>("withSkill");
    QTest::addColumn<ThrowOutcome>("outcome");
    QTest::addColumn<ThrowInput>("faultyInput");

    const auto missing = ThrowOutcome::WeightMissing;
    const auto heavy = ThrowOutcome::TooHeavy;
    const auto invalid = ThrowOutcome::InvalidInput;
    const auto none = ThrowInput::None;
    const auto weight = ThrowInput::Weight;
    const auto strength = ThrowInput::Strength;
    const auto throwing = ThrowInput::Throwing;
    QTest::newRow("weight 0") << "0" << "10" << "" << false << missing << none;
    QTest::newRow("empty weight") << "" << "10" << "" << false << missing << none;
    // The order of the checks matters where two inputs are bad, since only one cause is reported.
    // Here the missing weight wins.
    QTest::newRow("weight 0 before an unreadable ST") << "0" << "abc" << "" << false << missing << none;

    // The limit itself is allowed: 125 passes at ST 10 in computed_data(), and anything above it
    // is refused.
    QTest::newRow("just above 12.5 times ST") << "125,01" << "10" << "" << false << heavy << none;
    QTest::newRow("skill does not lift the limit") << "137,6" << "11" << "18" << true << heavy << none;
    // An unreadable skill goes unreported while the weight is over the limit.
    QTest::newRow("limit before the throwing text") << "200" << "10" << "x" << true << heavy << none;
    QTest::newRow("ST 0 lifts nothing") << "1" << "0" << "" << false << heavy << none;
    // A number of 400 digits is beyond the range of a double. It must still count as a weight
    // above the limit, not as an unreadable text.
    QTest::newRow("a weight of 400 nines is too heavy") << QString(400, u'9') << "10" << "" << false << heavy
                                                        << none;
    QTest::newRow("400 nines too heavy even with FW")
        << QString(400, u'9') << "32767" << "18" << true << heavy << none;

    QTest::newRow("weight not a number") << "abc" << "abc" << "" << false << invalid << weight;
    QTest::newRow("weight a blank") << " " << "10" << "" << false << invalid << weight;
    QTest::newRow("weight with a full stop") << "1.5" << "10" << "" << false << invalid << weight;
    QTest::newRow("negative weight") << "-1" << "10" << "" << false << invalid << weight;
    QTest::newRow("negative weight before a bad ST") << "-0,5" << "abc" << "" << false << invalid << weight;
    QTest::newRow("weight of minus 400 nines") << "-" + QString(400, u'9') << "10" << "" << false << invalid
                                               << weight;
    QTest::newRow("empty ST") << "1" << "" << "" << false << invalid << strength;
    QTest::newRow("ST not a number") << "1" << "zehn" << "" << false << invalid << strength;
    // 0 is not above 12.5 * 0, so the limit lets it through and the range of ST refuses it. With 1
    // kg, as above, the limit strikes first.
    QTest::newRow("ST 0 with nothing to lift") << "0,0" << "0" << "" << false << invalid << strength;
    // Halves go to the even neighbour, here 0, which is below the smallest ST of 1.
    QTest::newRow("ST 0,5 rounds to 0") << "0,0" << "0,5" << "" << false << invalid << strength;
    // The even neighbour of 32767.5 is 32768, one past the largest ST.
    QTest::newRow("ST 32767,5 rounds out of range") << "1" << "32767,5" << "" << false << invalid << strength;
    // This ST is out of range before the bonus of 2 is added, so the ST itself is named. For 32767
    // + 2 further down, the effective ST is named instead.
    QTest::newRow("ST out of range with skill") << "1" << "40000" << "12" << true << invalid << strength;
    // The limit is 12.5 * -3 = -37.5. A weight of -50 is not above it, so the negative weight gets
    // the blame; the 0 of the next row is above it and counts as too heavy.
    QTest::newRow("negative weight before a negative ST")
        << "-50" << "-3" << "18" << true << invalid << weight;
    QTest::newRow("negative ST lifts less than nothing") << "0,0" << "-3" << "18" << true << heavy << none;
    QTest::newRow("ST of 400 nines") << "1" << QString(400, u'9') << "" << false << invalid << strength;
    // Skill 6 makes the same ST acceptable in computed_data(); without it 0.3 rounds to 0.
    QTest::newRow("ST 0,3 without the bonus that would lift it") << "0,1" << "0,3" << "" << false << invalid
                                                                 << strength;
    QTest::newRow("empty throwing text with FW") << "1" << "10" << "" << true << invalid << throwing;
    QTest::newRow("throwing text a word with FW") << "1" << "10" << "zwölf" << true << invalid << throwing;
    const auto effective = ThrowInput::EffectiveStrength;
    // -60 / 6 = -10 uses up the whole ST of 10. Both texts are valid alone, so their sum is named.
    QTest::newRow("skill -60 leaves ST 0") << "1" << "10" << "-60" << true << invalid << effective;
    QTest::newRow("skill -120 leaves ST below 0") << "1" << "10" << "-120" << true << invalid << effective;
    QTest::newRow("a bonus lifts ST 32767 out of range")
        << "1" << "32767" << "12" << true << invalid << effective;
    QTest::newRow("skill of 400 nines") << "1" << "10" << QString(400, u'9') << true << invalid << effective;
    QTest::newRow("skill of minus 400 nines") << "1" << "10" << "-" + QString(400, u'9') << true << invalid
                                              << effective;
}

void TestThrowCalc::refused()
{
    QFETCH(QString, weight);
    QFETCH(QString, strength);
    QFETCH(QString, throwing);
    QFETCH(bool, withSkill);
    QFETCH(ThrowOutcome, outcome);
    QFETCH(ThrowInput, faultyInput);
    const ThrowResult result = CalcThrow(weight, strength, throwing, withSkill);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.faultyInput, faultyInput);
    // A refusal must not carry half a result that could be shown by mistake.
    QVERIFY(result.distanceText.isEmpty());
    QVERIFY(result.damageText.isEmpty());
}

void TestThrowCalc::multiplier_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("multiplier");
    QTest::newRow("negative") << -1.0 << 3.5;
    QTest::newRow("zero") << 0.0 << 3.5;
    // A limit belongs to the row it closes: 0.05 still has 3.5, and the next factor starts just
    // above it. The negative ratio and zero share that first row.
    QTest::newRow("on 0.05") << 0.05 << 3.5;
    QTest::newRow("just above 0.05") << 0.0500001 << 3.0;
    QTest::newRow("on 0.06") << 0.06 << 3.0;
    QTest::newRow("on 0.1") << 0.1 << 2.5;
    QTest::newRow("just above 0.1") << 0.1000001 << 1.9;
    QTest::newRow("on 0.15") << 0.15 << 1.9;
    QTest::newRow("on 0.2") << 0.2 << 1.5;
    QTest::newRow("just below 0.25") << 0.2499999 << 1.2;
    QTest::newRow("on 0.25") << 0.25 << 1.2;
    QTest::newRow("just above 0.25") << 0.2500001 << 1.0;
    QTest::newRow("on 0.375") << 0.375 << 1.0;
    QTest::newRow("on 0.5") << 0.5 << 0.8;
    QTest::newRow("on 0.75") << 0.75 << 0.7;
    QTest::newRow("just below 1") << 0.9999999 << 0.6;
    QTest::newRow("on 1") << 1.0 << 0.6;
    QTest::newRow("just above 1") << 1.0000001 << 0.5;
    QTest::newRow("on 1.25") << 1.25 << 0.5;
    QTest::newRow("on 1.5") << 1.5 << 0.4;
    QTest::newRow("on 2") << 2.0 << 0.3;
    QTest::newRow("on 2.5") << 2.5 << 0.25;
    QTest::newRow("on 3") << 3.0 << 0.2;
    QTest::newRow("just below 4") << 3.9999999 << 0.15;
    QTest::newRow("on 4") << 4.0 << 0.15;
    QTest::newRow("on 5") << 5.0 << 0.1;
    QTest::newRow("just above 5") << 5.0000001 << 0.05;
    QTest::newRow("on 10") << 10.0 << 0.05;
    // The last factor has no upper end. The weight limit ignores the skill bonus, so a negative
    // bonus can push the ratio even past 12.5.
    QTest::newRow("just above 10") << 10.0000001 << 0.05;
    QTest::newRow("12.5, the weight limit") << 12.5 << 0.05;
}

void TestThrowCalc::multiplier()
{
    QFETCH(double, ratio);
    QFETCH(double, multiplier);
    QCOMPARE(throwMultiplier(ratio), multiplier);
}

void TestThrowCalc::distanceText_data()
{
    QTest::addColumn<double>("metres");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "";
    QTest::newRow("below half a metre") << 0.49 << "";
    QTest::newRow("half a metre") << 0.5 << "1";
    // Distances round halves up, unlike the effective ST, where 12.5 would become 12.
    QTest::newRow("half to the odd neighbour") << 12.5 << "13";
    QTest::newRow("three digits") << 999.4 << "999";
    // Rounding comes before grouping: 999.5 becomes 1000 and only then needs a separator.
    QTest::newRow("rounding into four digits") << 999.5 << "1.000";
    QTest::newRow("four digits") << 1400.0 << "1.400";
    QTest::newRow("six digits") << 114684.5 << "114.685";
    QTest::newRow("seven digits") << 1234567.0 << "1.234.567";
}

void TestThrowCalc::distanceText()
{
    QFETCH(double, metres);
    QFETCH(QString, text);
    QCOMPARE(throwDistanceText(metres), text);
}

void TestThrowCalc::invalidInputTextNamesTheField_data()
{
    QTest::addColumn<ThrowInput>("input");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QString>("rule");
    QTest::newRow("weight") << ThrowInput::Weight << QStringList{"Gewicht"} << "ab 0";
    QTest::newRow("strength") << ThrowInput::Strength << QStringList{"Stärke"} << "gerundet 1 bis 32767";
    QTest::newRow("throwing") << ThrowInput::Throwing << QStringList{"Werfen"} << "gültige Zahl";
    // Neither text is wrong alone, so the message has to name both fields.
    QTest::newRow("strength with the bonus") << ThrowInput::EffectiveStrength
                                             << QStringList{"Stärke", "Werfen-Fertigkeitswert"}
                                             << "gerundet keinen Wert von 1 bis 32767";
}

void TestThrowCalc::invalidInputTextNamesTheField()
{
    QFETCH(ThrowInput, input);
    QFETCH(QStringList, named);
    QFETCH(QString, rule);
    const QString text = throwRefusalMessage(ThrowOutcome::InvalidInput, input).text;
    QVERIFY2(text.contains(rule), qPrintable(text));
    // Works in both directions: a field in the list has to appear in the message, and a field not
    // in the list must be absent, so that the user is not sent to the wrong one.
    for (const char* field : {"Gewicht", "Stärke", "Werfen"}) {
        const QString name = QString::fromUtf8(field);
        // Compares only the beginning, because "Werfen-Fertigkeitswert" has to count as naming
        // "Werfen".
        const bool wanted =
            std::any_of(named.begin(), named.end(), [&](const QString& n) { return n.startsWith(name); });
        QVERIFY2(text.contains(name) == wanted, qPrintable(text));
    }
}

// Only plain functions are called, so no application object is needed.
QTEST_APPLESS_MAIN(TestThrowCalc)
#include "tst_throwcalc.moc"
