/*
 * Checks the calculation behind the shooting window without opening any window, by passing numbers
 * to RangeIndex(), effectiveLighting(), CalcShot() and shotExplanation(). Data rows start from a
 * default ShotInput and change only the fields they are about, so a total can be read as -4 plus
 * the shares of those fields. Further tests hold inputs outside their range against their nearest
 * valid twins and check the wording of the explanation.
 */
#include "shot/shotmodifier.h"

#include <QTest>

#include <functional>
#include <initializer_list>
#include <limits>
#include <numeric>

// Lets the test tables keep a ShotInput in a column and QFETCH take it out again.
Q_DECLARE_METATYPE(ShotInput)

namespace {

// Returns a default input after the given change, so a row can be written as one expression naming
// only what differs.
ShotInput with(const std::function<void(ShotInput&)>& change)
{
    ShotInput input;
    change(input);
    return input;
}

// Each rule's share of the total, in the order the rules apply them.
QList<int> contributionsOf(const ShotResult& result)
{
    QList<int> values;
    for (const ShotContribution& contribution : result.contributions) {
        values.append(contribution.value);
    }
    return values;
}

} // namespace

// The functions under test get all their input as arguments, so there is no init() or cleanup()
// and the rows are independent of each other.
class TestShotModifier : public QObject
{
    Q_OBJECT
private slots:
    void rangeIndex_data();
    void rangeIndex();
    void total_data();
    void total();
    void visionAids_data();
    void visionAids();
    void weather_data();
    void weather();
    void outOfRangeIndicesCountAsTheNearest_data();
    void outOfRangeIndicesCountAsTheNearest();
    void explanationListsNonZeroContributions();
};

// A value equal to a step belongs to that step and one just above it to the next: 10 gives 19,
// 10.5 gives 20. Values between steps go up, so 8 shares the 19 of 10.
void TestShotModifier::rangeIndex_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("index");
    // The index never falls below 2, so zero, negative numbers and the first two steps count
    // alike.
    QTest::newRow("zero") << 0.0 << 2;
    QTest::newRow("negative") << -5.0 << 2;
    QTest::newRow("first step itself") << 0.0025 << 2;
    QTest::newRow("second step itself") << 0.005 << 2;
    QTest::newRow("just above the second step") << 0.0051 << 3;
    QTest::newRow("third step itself") << 0.0075 << 3;
    QTest::newRow("8 m in the step of 10 m") << 8.0 << 19;
    QTest::newRow("10 m on its own entry") << 10.0 << 19;
    QTest::newRow("10.5 m one step further") << 10.5 << 20;
    QTest::newRow("between 30000 and 300000") << 100000.0 << 41;
    QTest::newRow("last step itself") << 300000000.0 << 44;
    // Beyond the last step the index stays at 45, however large the value is, infinity included.
    QTest::newRow("above the last step") << 1e9 << 45;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 45;
}

void TestShotModifier::rangeIndex()
{
    QFETCH(double, value);
    QFETCH(int, index);
    QCOMPARE(RangeIndex(value), index);
}

// The basic share is the range index of the size minus that of the distance, 15 - 19 = -4 for the
// defaults. The other fields add their own shares to it.
void TestShotModifier::total_data()
{
    QTest::addColumn<ShotInput>("input");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");

    QTest::newRow("window defaults") << ShotInput{} << -4 << "-4";
    QTest::newRow("distance 10.5") << with([](ShotInput& i) { i.distance = 10.5; }) << -5 << "-5";
    QTest::newRow("distance 7") << with([](ShotInput& i) { i.distance = 7; }) << -3 << "-3";
    QTest::newRow("distance 8") << with([](ShotInput& i) { i.distance = 8; }) << -4 << "-4";
    QTest::newRow("distance 20") << with([](ShotInput& i) { i.distance = 20; }) << -6 << "-6";
    // Equal indices cancel out, and zero is written without a sign, while positive totals carry a
    // plus.
    QTest::newRow("size 2 at distance 2 shows no sign") << with([](ShotInput& i) { i.distance = 2; })
                                                        << 0 << "0";
    QTest::newRow("size 3 at distance 1") << with([](ShotInput& i) {
        i.size = 3;
        i.distance = 1;
    }) << 3 << "+3";
    // Distance 0 has the lowest index, 2, so the total is 15 - 2 = +13.
    QTest::newRow("distance 0") << with([](ShotInput& i) { i.distance = 0; }) << 13 << "+13";
    // 36 km/h is 10 m per second, which stands in for 10 m of distance and gives index 19 again.
    QTest::newRow("36 km/h at distance 0 counts as 10 m") << with([](ShotInput& i) {
        i.distance = 0;
        i.speed = 36;
    }) << -4 << "-4";
    // Size 0.005 still has index 2, so the total is 2 - 19 = -17; size 0.0075 has index 3 and
    // gives -16.
    QTest::newRow("size 0.005 like size 0") << with([](ShotInput& i) { i.size = 0.005; }) << -17 << "-17";
    QTest::newRow("size 0.0075 one step up") << with([](ShotInput& i) { i.size = 0.0075; }) << -16 << "-16";
    QTest::newRow("absolute darkness") << with([](ShotInput& i) { i.lighting = -10; }) << -14 << "-14";
    // Movement and weapon act together: running costs 12 with a bow but 2 with a firearm, so the
    // weapon's price depends on the movement.
    QTest::newRow("running with a bow") << with([](ShotInput& i) {
        i.ownMovement = 2;
        i.weaponKind = 2;
    }) << -16 << "-16";
    QTest::newRow("walking with a crossbow") << with([](ShotInput& i) {
        i.ownMovement = 1;
        i.weaponKind = 1;
    }) << -7 << "-7";
    QTest::newRow("running with a firearm") << with([](ShotInput& i) { i.ownMovement = 2; }) << -6 << "-6";
    QTest::newRow("making sure without opportunity fire") << with([](ShotInput& i) { i.makingSure = true; })
                                                          << -4 << "-4";
    // Opportunity fire over 1 or 2 hexes costs 4 and making sure another 2: -4 - 4 - 2 = -10.
    QTest::newRow("making sure with 1 or 2 hexes") << with([](ShotInput& i) {
        i.makingSure = true;
        i.opportunityFire = 1;
    }) << -10 << "-10";
    QTest::newRow("a whole line watched") << with([](ShotInput& i) { i.opportunityFire = 6; }) << -9 << "-9";
    // The window passes on -1 while its list has no chosen entry, so this must equal entry 0.
    QTest::newRow("no condition chosen counts as good") << with([](ShotInput& i) { i.weaponCondition = -1; })
                                                        << -4 << "-4";
    QTest::newRow("good condition chosen") << with([](ShotInput& i) { i.weaponCondition = 0; }) << -4 << "-4";
    QTest::newRow("practically unusable") << with([](ShotInput& i) { i.weaponCondition = 4; }) << -13 << "-13";
    QTest::newRow("vehicle weapon system") << with([](ShotInput& i) { i.familiarity = 3; }) << -6 << "-6";
    QTest::newRow("flying dragonfly") << with([](ShotInput& i) { i.targetMovement = 4; }) << -8 << "-8";
    // The aiming aid adds 2 and bracing 1, so -4 becomes -1.
    QTest::newRow("smartgun braced") << with([](ShotInput& i) {
        i.aimingAid = 3;
        i.braced = true;
    }) << -1 << "-1";
    QTest::newRow("off hand and pop-up") << with([](ShotInput& i) {
        i.offHand = true;
        i.popUpAttack = true;
    }) << -14 << "-14";
    // The largest size index minus the smallest distance index is 45 - 2 = 43; the smartgun adds 2
    // and bracing 1, which makes 46.
    QTest::newRow("upper extreme") << with([](ShotInput& i) {
        i.size = 1e9;
        i.distance = 0;
        i.aimingAid = 3;
        i.braced = true;
    }) << 46 << "+46";
    // The worst of each rule at once: 2 - 45 = -43 for the range, then -10, -12, -4, -6, -8, -2,
    // -9, -4 and -4, together -102.
    QTest::newRow("lower extreme") << with([](ShotInput& i) {
        i.size = 0;
        i.distance = 1e12;
        i.lighting = -10;
        i.ownMovement = 2;
        i.weaponKind = 2;
        i.offHand = true;
        i.popUpAttack = true;
        i.opportunityFire = 5;
        i.makingSure = true;
        i.weaponCondition = 4;
        i.familiarity = 2;
        i.targetMovement = 4;
    }) << -102 << "-102";
}

void TestShotModifier::total()
{
    QFETCH(ShotInput, input);
    QFETCH(int, total);
    QFETCH(QString, text);
    const ShotResult result = CalcShot(input);
    QCOMPARE(int(result.total), total);
    QCOMPARE(result.text, text);
    const QList<int> contributions = contributionsOf(result);
    // The explanation is built from these shares, so they have to add up to the total shown
    // beneath them.
    QCOMPARE(std::accumulate(contributions.begin(), contributions.end(), 0), total);
}

// Each table row holds the lighting first and then the result for vision aids 0 to 3, in clear
// weather.
void TestShotModifier::visionAids_data()
{
    QTest::addColumn<int>("lighting");
    QTest::addColumn<int>("none");
    QTest::addColumn<int>("residualLight");
    QTest::addColumn<int>("infrared");
    QTest::addColumn<int>("ultrasound");
    // An aid can also make things worse: infrared gives -1 in full daylight, where the bare eye
    // has 0. At -10 residual light no longer helps and stays at -10.
    const int table[11][5] = {
        {0, 0, 0, -1, 0},     {-1, -1, 0, -2, 0},   {-2, -2, 0, -2, -1},  {-3, -3, 0, -2, -2},
        {-4, -4, -2, -3, -2}, {-5, -5, -2, -4, -2}, {-6, -6, -3, -4, -3}, {-7, -7, -5, -4, -4},
        {-8, -8, -6, -5, -4}, {-9, -9, -7, -6, -4}, {-10, -10, -10, -6, -5},
    };
    for (const auto& row : table) {
        QTest::addRow("lighting %d", row[0]) << row[0] << row[1] << row[2] << row[3] << row[4];
    }
}

void TestShotModifier::visionAids()
{
    QFETCH(int, lighting);
    QFETCH(int, none);
    QFETCH(int, residualLight);
    QFETCH(int, infrared);
    QFETCH(int, ultrasound);
    // The second argument is the vision aid, the third the weather, kept at 0 here so that only
    // the aid has an effect.
    QCOMPARE(int(effectiveLighting(lighting, 0, 0)), none);
    QCOMPARE(int(effectiveLighting(lighting, 1, 0)), residualLight);
    QCOMPARE(int(effectiveLighting(lighting, 2, 0)), infrared);
    QCOMPARE(int(effectiveLighting(lighting, 3, 0)), ultrasound);
}

// Haze lowers the lighting by 1, light rain by 2 and heavy rain by 4, but never below -10: -7 with
// heavy rain would be -11 and gives -10.
void TestShotModifier::weather_data()
{
    QTest::addColumn<int>("lighting");
    QTest::addColumn<int>("weather");
    QTest::addColumn<int>("expected");
    QTest::newRow("haze lowers by one") << -3 << 1 << -4;
    QTest::newRow("haze leaves darkness at -10") << -10 << 1 << -10;
    QTest::newRow("light rain at -9 gives -10, not -11") << -9 << 2 << -10;
    QTest::newRow("light rain at -8 gives -10") << -8 << 2 << -10;
    QTest::newRow("light rain in daylight") << 0 << 2 << -2;
    QTest::newRow("heavy rain at -7 gives -10, not -11") << -7 << 3 << -10;
    QTest::newRow("heavy rain at -6 gives -10") << -6 << 3 << -10;
    QTest::newRow("heavy rain in daylight") << 0 << 3 << -4;
}

void TestShotModifier::weather()
{
    QFETCH(int, lighting);
    QFETCH(int, weather);
    QFETCH(int, expected);
    QCOMPARE(int(effectiveLighting(lighting, 0, weather)), expected);
}

// Each row holds two inputs that must count the same: one with indices outside their range, the
// other with the nearest valid ones.
void TestShotModifier::outOfRangeIndicesCountAsTheNearest_data()
{
    QTest::addColumn<ShotInput>("input");
    QTest::addColumn<ShotInput>("nearest"); // the same with the nearest valid index
    // Indices set outside their range and, in the twin, to the nearest valid
    // value; the rest as in the base.
    struct Outside
    {
        // A pointer to a member, so that a row can name the field to be changed.
        int ShotInput::*index;
        int outside;
        int nearest;
    };
    // Applies the listed changes to two copies of the base, which therefore differ in nothing but
    // these indices.
    const auto row = [](const char* name, std::initializer_list<Outside> indices,
                        const ShotInput& base = ShotInput{}) {
        ShotInput input = base;
        ShotInput nearest = base;
        for (const Outside& each : indices) {
            input.*each.index = each.outside;
            nearest.*each.index = each.nearest;
        }
        QTest::newRow(name) << input << nearest;
    };
    // Some indices matter only beside others: vision aids differ little in daylight, the weapon
    // kind counts only while moving, and making sure needs opportunity fire. With these bases a
    // wrong limit shows up in the result.
    const ShotInput dusk = with([](ShotInput& i) { i.lighting = -6; });
    const ShotInput bow = with([](ShotInput& i) { i.weaponKind = 2; });
    const ShotInput walking = with([](ShotInput& i) { i.ownMovement = 1; });
    const ShotInput makingSure = with([](ShotInput& i) { i.makingSure = true; });
    row("lighting below absolute darkness", {{&ShotInput::lighting, -1000, -10}});
    row("lighting above normal", {{&ShotInput::lighting, 50, 0}});
    row("vision aid beyond ultrasound in the dusk", {{&ShotInput::visionAid, 99, 3}}, dusk);
    row("vision aid before none in the dusk", {{&ShotInput::visionAid, -5, 0}}, dusk);
    row("weather beyond heavy rain", {{&ShotInput::weather, 9, 3}});
    row("aiming aid beyond the last", {{&ShotInput::aimingAid, 1000, 3}});
    row("own movement beyond running, with a bow", {{&ShotInput::ownMovement, 50, 2}}, bow);
    row("weapon kind beyond the bow, walking", {{&ShotInput::weaponKind, 50, 2}}, walking);
    row("opportunity fire beyond a whole line, making sure", {{&ShotInput::opportunityFire, 100, 6}},
        makingSure);
    row("opportunity fire below none, making sure", {{&ShotInput::opportunityFire, -3, 0}}, makingSure);
    row("weapon condition beyond practically unusable", {{&ShotInput::weaponCondition, 100, 4}});
    // The lower limit here is -1, not 0, because -1 is a valid value meaning that nothing is
    // chosen.
    row("weapon condition below nothing chosen", {{&ShotInput::weaponCondition, -5, -1}});
    row("familiarity beyond the last", {{&ShotInput::familiarity, 100, 3}});
    row("target movement beyond the dragonfly", {{&ShotInput::targetMovement, 100, 4}});
    // Lies both above and below the limits, so that limiting one index is tested beside the
    // others.
    row("every index outside at once",
        {{&ShotInput::lighting, -1000, -10},
         {&ShotInput::visionAid, 99, 3},
         {&ShotInput::weather, -7, 0},
         {&ShotInput::aimingAid, 1000, 3},
         {&ShotInput::ownMovement, 50, 2},
         {&ShotInput::weaponKind, 50, 2},
         {&ShotInput::opportunityFire, 100, 6},
         {&ShotInput::weaponCondition, 100, 4},
         {&ShotInput::familiarity, -100, 0},
         {&ShotInput::targetMovement, 100, 4}});
}

void TestShotModifier::outOfRangeIndicesCountAsTheNearest()
{
    QFETCH(ShotInput, input);
    QFETCH(ShotInput, nearest);
    const ShotResult result = CalcShot(input);
    const ShotResult expected = CalcShot(nearest);
    // Comparing the shares one by one finds errors that would cancel out in the total.
    QCOMPARE(contributionsOf(result), contributionsOf(expected));
    QCOMPARE(int(result.total), int(expected.total));
    QCOMPARE(result.text, expected.text);
    // These are the two extremes worked out in total_data(); no index, however far outside, may
    // lead beyond them.
    QVERIFY(result.total >= -102);
    QVERIFY(result.total <= 46);
}

// Two rules apply besides the range, and the tip names just these: -4 + 1 - 4 = -7. Rules with a
// share of zero get no line.
void TestShotModifier::explanationListsNonZeroContributions()
{
    ShotInput input;
    input.aimingAid = 1;
    input.offHand = true;
    const ShotResult result = CalcShot(input);
    QCOMPARE(shotExplanation(result), QStringLiteral("Größe gegen Entfernung und Geschwindigkeit: -4\n"
                                                     "Zielhilfe: +1\n"
                                                     "Falsche Hand: -4\n"
                                                     "Gesamt: -7"));
}

// Runs without an application object, since these tests use neither widgets nor events.
QTEST_APPLESS_MAIN(TestShotModifier)
#include "tst_shotmodifier.moc"
