/*
 * Checks how a dice sum and a throwing value turn into hit or miss, a margin text and a direction.
 * A hit has direction 0 and the text "--m", while a miss has whole metres and a direction from 1
 * to 6 that comes from the random source passed in. One test walks through single cases; the other
 * makes many sure misses to judge how evenly the directions fall.
 */
#include "common/randomsource.h"
#include "throw/scatter.h"

#include <QTest>

#include <array>

class TestScatter : public QObject
{
    Q_OBJECT
private slots:
    void hitOrMiss_data();
    void hitOrMiss();
    void directionsAreEvenlySpread();
};

void TestScatter::hitOrMiss_data()
{
    QTest::addColumn<int>("sum");
    QTest::addColumn<double>("throwingValue");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<QString>("margin");
    QTest::newRow("roll equal to the value hits") << 12 << 12.0 << true << "--m";
    QTest::newRow("roll one above misses by a metre") << 13 << 12.0 << false << "1m";
    // 12.5 counts as 12, so the margin is 13 - 12 = 1 metre.
    QTest::newRow("a half counts for nothing") << 13 << 12.5 << false << "1m";
    QTest::newRow("12,5 still hits on 12") << 12 << 12.5 << true << "--m";
    QTest::newRow("low roll hits") << 3 << 12.0 << true << "--m";
    QTest::newRow("18 against 3") << 18 << 3.0 << false << "15m";
    // The value is rounded down, not towards zero: -0.5 counts as -1 and gives 10 + 1 = 11 metres
    // instead of 10.
    QTest::newRow("negative value") << 10 << -0.5 << false << "11m";
}

void TestScatter::hitOrMiss()
{
    QFETCH(int, sum);
    QFETCH(double, throwingValue);
    QFETCH(bool, hit);
    QFETCH(QString, margin);
    RandomSource source(1, [] { return std::uint64_t{7}; });
    const ScatterResult result = scatterRoll(sum, throwingValue, source);
    QCOMPARE(result.hit, hit);
    QCOMPARE(result.marginText, margin);
    if (hit) {
        QCOMPARE(result.direction, 0);
    } else {
        QVERIFY(result.direction >= 1 && result.direction <= 6);
    }
}

void TestScatter::directionsAreEvenlySpread()
{
    // A clock that never moves: the direction must still be fresh each time.
    RandomSource source(2024, [] { return std::uint64_t{1234567}; });
    constexpr int throws = 60000;
    // Indexed by the direction itself, so slot 0 stays unused.
    std::array<int, 7> counts{};
    for (int i = 0; i < throws; ++i) {
        // 18 against 3 is a miss, so every pass gets a direction to count.
        const ScatterResult result = scatterRoll(18, 3, source);
        QVERIFY(result.direction >= 1 && result.direction <= 6);
        ++counts[static_cast<std::size_t>(result.direction)];
    }
    double chiSquare = 0;
    const double expected = throws / 6.0;
    for (int k = 1; k <= 6; ++k) {
        // 10000 throws are expected per direction. One that came up 10100 times would add 100 *
        // 100 / 10000 = 1 to the sum.
        const double diff = counts[static_cast<std::size_t>(k)] - expected;
        chiSquare += diff * diff / expected;
    }
    // The 0.1 % critical value for 5 degrees of freedom.
    QVERIFY2(chiSquare < 20.515, qPrintable(QString::number(chiSquare)));
}

QTEST_APPLESS_MAIN(TestScatter)
#include "tst_scatter.moc"
