/*
 * Tests a random source whose clock stands still, so that any variety in its draws has to come
 * from the source's own state. Each pass reseeds from the clock and then draws once; the draws
 * must lie in [0, 1), must not start over, and must be repeatable from the same seed. The turning
 * of a draw into a die is checked apart from that, with fixed draws.
 */
#include "common/randomsource.h"

#include <QTest>

#include <set>

namespace {

RandomSource::Clock fixedClock(std::uint64_t reading)
{
    // The reading is captured by value, so the clock stays valid after this function has returned.
    return [reading] { return reading; };
}

} // namespace

class TestRandomSource : public QObject
{
    Q_OBJECT
private slots:
    void drawsStayBelowOne();
    void equalClockReadingsDoNotRepeatDraws();
    void fixedSeedIsReproducible();
    void dieFromDraw_data();
    void dieFromDraw();
};

void TestRandomSource::drawsStayBelowOne()
{
    RandomSource source(1, fixedClock(42));
    float lowest = 1.0F;
    float highest = 0.0F;
    for (int i = 0; i < 200000; ++i) {
        source.reseedFromClock();
        const float r = source.draw();
        QVERIFY(r >= 0.0F);
        QVERIFY(r < 1.0F);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // Of 200000 evenly spread draws about 200 fall below 0.001 and as many above 0.999, so missing
    // either end means that the draws do not fill the range.
    QVERIFY(lowest < 0.001F);
    QVERIFY(highest > 0.999F);
}

void TestRandomSource::equalClockReadingsDoNotRepeatDraws()
{
    RandomSource source(7, fixedClock(123456789));
    std::set<float> seen;
    for (int i = 0; i < 1000; ++i) {
        source.reseedFromClock();
        seen.insert(source.draw());
    }
    // 1000 draws from 2^24 values: a repeat or two by chance, never a restart.
    QVERIFY(seen.size() > 990);
}

void TestRandomSource::fixedSeedIsReproducible()
{
    RandomSource first(99, fixedClock(5));
    RandomSource second(99, fixedClock(5));
    RandomSource otherSeed(100, fixedClock(5));
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        first.reseedFromClock();
        second.reseedFromClock();
        otherSeed.reseedFromClock();
        const float a = first.draw();
        // Both sources have been reseeded and drawn from equally often; one extra draw on either
        // side would put them out of step.
        QCOMPARE(second.draw(), a);
        differs = differs || otherSeed.draw() != a;
    }
    QVERIFY(differs);
}

void TestRandomSource::dieFromDraw_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("die");
    QTest::newRow("zero") << 0.0F << 1;
    QTest::newRow("just below a sixth") << 0.16666666F << 1;
    // The float nearest to 1/6 lies slightly above it, so six times the draw reaches 1 and the die
    // is 2. In the same way 0.5 gives 3 and thus a 4.
    QTest::newRow("a sixth rounded up in float") << 0.16666667F << 2;
    QTest::newRow("half") << 0.5F << 4;
    // The largest float below 1. Six times this value must not be rounded up to 6, which would
    // make the die a 7.
    QTest::newRow("largest draw") << 16777215.0F / 16777216.0F << 6;
}

void TestRandomSource::dieFromDraw()
{
    QFETCH(float, r);
    QFETCH(int, die);
    // The :: is needed because the test method of the same name hides the function.
    QCOMPARE(::dieFromDraw(r), die);
}

QTEST_APPLESS_MAIN(TestRandomSource)
#include "tst_randomsource.moc"
