/*
 * Tests the dice code without windows. Long runs from fixed seeds are counted by face and by pair
 * of dice and held against chi-square limits. Short runs with scripted clock readings must give
 * exact faces, which pins down when the source is re-seeded. Sum texts go through
 * criticalFailureOf() and criticalFailureWarning() to the wording of the box. The clock is handed
 * to RandomSource as a function, so the results don't depend on the real time.
 */
#include "dice/dicewords.h"
#include "dice/threedice.h"

#include "common/randomsource.h"

#include <QTest>

#include <array>
#include <cstdint>

namespace {

using Counts = std::array<double, 6>;
using PairCounts = std::array<std::array<double, 6>, 6>;

// Adds up the squared distances from the expected count, in units of that count: 12 seen where 10
// were expected adds 4 / 10 = 0.4. The expected count must not be zero.
double chiSquare(const Counts& counts, double expected)
{
    double sum = 0;
    for (double observed : counts) {
        sum += (observed - expected) * (observed - expected) / expected;
    }
    return sum;
}

double chiSquare(const PairCounts& counts, double expected)
{
    double sum = 0;
    for (const Counts& row : counts) {
        sum += chiSquare(row, expected);
    }
    return sum;
}

} // namespace

class TestThreeDice : public QObject
{
    Q_OBJECT
private slots:
    void facesAndPairsAreFair_data();
    void facesAndPairsAreFair();
    void reseedsBeforeEachDie_data();
    void reseedsBeforeEachDie();
    void sumWarning_data();
    void sumWarning();
};

// The step is what each clock reading adds; with 0 the dice must stay fair although each re-seed
// gets the same reading.
void TestThreeDice::facesAndPairsAreFair_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<quint64>("clockStep");
    QTest::newRow("clock stands still") << quint64{20240611} << quint64{0};
    QTest::newRow("clock moves by one tick") << quint64{7} << quint64{1};
    QTest::newRow("clock moves by a millisecond") << quint64{1} << quint64{10000};
}

void TestThreeDice::facesAndPairsAreFair()
{
    QFETCH(quint64, seed);
    QFETCH(quint64, clockStep);
    std::uint64_t reading = 1700000000;
    RandomSource source(seed, [&reading, clockStep] { return reading += clockStep; });

    constexpr int rolls = 60000;
    std::array<Counts, 3> faces{};
    // Die 1 with die 2, die 2 with die 3, die 1 with die 3.
    constexpr std::array<std::pair<std::size_t, std::size_t>, 3> pairsOf = {{{0, 1}, {1, 2}, {0, 2}}};
    std::array<PairCounts, 3> pairs{};
    for (int roll = 0; roll < rolls; ++roll) {
        const std::array<int, 3> dice = rollThreeDice(source);
        for (std::size_t i = 0; i < dice.size(); ++i) {
            // The range is checked before the face becomes an index: a face of 0 would turn into a
            // huge std::size_t.
            if (dice[i] < 1 || dice[i] > 6) {
                QFAIL(qPrintable(
                    QStringLiteral("roll %1 gave die %2 the face %3").arg(roll).arg(i + 1).arg(dice[i])));
            }
            ++faces[i][static_cast<std::size_t>(dice[i] - 1)];
        }
        for (std::size_t p = 0; p < pairsOf.size(); ++p) {
            const auto [first, second] = pairsOf[p];
            // Row and column are the two faces less one: 2 on the first die and 5 on the second
            // count in cell [1][4].
            ++pairs[p][static_cast<std::size_t>(dice[first] - 1)][static_cast<std::size_t>(dice[second] - 1)];
        }
    }

    // Critical values of the chi-square distribution at p = 0.001: a fair
    // source stays below them, a biased face or dice that follow one another
    // (a re-seed that restarts the sequence) go far above.
    constexpr double faceLimit = 20.515; // 5 degrees of freedom
    // The 36 cells must add up to the number of rolls, so 35 are free, just as six faces leave 5.
    constexpr double pairLimit = 66.619; // 35 degrees of freedom
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // Each face is expected 60000 / 6 = 10000 times; one that is 453 off adds 453 * 453 /
        // 10000 = 20.52 and breaks the limit alone.
        const double statistic = chiSquare(faces[i], rolls / 6.0);
        QVERIFY2(statistic < faceLimit, qPrintable(QStringLiteral("die %1: %2").arg(i + 1).arg(statistic)));
    }
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const double statistic = chiSquare(pairs[p], rolls / 36.0);
        QVERIFY2(statistic < pairLimit, qPrintable(QStringLiteral("pair %1: %2").arg(p + 1).arg(statistic)));
    }
}

void TestThreeDice::reseedsBeforeEachDie_data()
{
    // The faces were worked out apart from the program, from the source's
    // mixing: a re-seed with each reading, then a draw for each die.
    // Re-seeding once for the roll, after each die or never gives other
    // faces in every row.
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QList<quint64>>("readings");
    QTest::addColumn<QList<int>>("faces");
    QTest::newRow("a clock counting up") << quint64{5} << QList<quint64>{1, 2, 3} << QList<int>{2, 5, 4};
    QTest::newRow("another third reading changes the third die only")
        << quint64{5} << QList<quint64>{1, 2, 4} << QList<int>{2, 5, 5};
    // The same reading three times still gives different faces, so a re-seed mixes into the
    // source's state rather than replacing it.
    QTest::newRow("a clock that stands still") << quint64{5} << QList<quint64>{3, 3, 3} << QList<int>{6, 5, 2};
}

void TestThreeDice::reseedsBeforeEachDie()
{
    QFETCH(quint64, seed);
    QFETCH(QList<quint64>, readings);
    QFETCH(QList<int>, faces);
    qsizetype read = 0;
    // Hands out the readings in turn; past the end it gives the largest number instead of reading
    // outside the list.
    RandomSource source(seed, [&] { return read < readings.size() ? readings[read++] : ~quint64{0}; });
    const std::array<int, 3> dice = rollThreeDice(source);
    QCOMPARE(read, readings.size());
    QCOMPARE(QList<int>(dice.begin(), dice.end()), faces);
}

// Just 17 and 18 warn, not larger sums or -17. A decimal comma is understood and the fraction
// dropped: 17,9 warns as 17, where rounding would give 18.
void TestThreeDice::sumWarning_data()
{
    QTest::addColumn<QString>("sumText");
    QTest::addColumn<int>("warning"); // 0 for none
    QTest::newRow("18") << "18" << 18;
    QTest::newRow("17") << "17" << 17;
    QTest::newRow("16") << "16" << 0;
    QTest::newRow("3") << "3" << 0;
    QTest::newRow("19") << "19" << 0;
    QTest::newRow("typed zeros") << "0" << 0;
    QTest::newRow("typed nines") << "27" << 0;
    QTest::newRow("minus 17") << "-17" << 0;
    QTest::newRow("whole part 17") << "17,9" << 17;
    QTest::newRow("whole part 18") << "18,5" << 18;
    QTest::newRow("blanks around 18") << " 18 " << 18;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not a number") << "x" << 0;
}

void TestThreeDice::sumWarning()
{
    QFETCH(QString, sumText);
    QFETCH(int, warning);
    const std::optional<MessageText> found = criticalFailureWarning(criticalFailureOf(sumText));
    // Ends the test on a mismatch, so the branches below can rely on found holding a value.
    QCOMPARE(found.has_value(), warning != 0);
    if (found) {
        QCOMPARE(int(found->icon), int(MessageIcon::Critical));
    }
    if (warning == 18) {
        QCOMPARE(found->title, QStringLiteral("WURFERGEBNIS: 18 !!!"));
        QCOMPARE(found->text, QStringLiteral("KRITISCHER FEHLER!!!\r\nDieser Wurf ging TOTAL daneben!\r\n\r\n"
                                             "... und möge Gott mit dir sein..."));
    } else if (warning == 17) {
        QCOMPARE(found->title, QStringLiteral("Wurfergebnis: 17"));
        QCOMPARE(found->text, QStringLiteral("Kritischer Fehler! Der Wurf ging daneben!"));
    }
}

QTEST_APPLESS_MAIN(TestThreeDice)
#include "tst_threedice.moc"
