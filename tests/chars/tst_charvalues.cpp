/*
 * Checks deriveCharValues, which turns five number texts and a level into derived texts and one
 * NumberProblem per input. A slot ending in _data fills a table, and Qt Test then runs the slot of
 * the same name once per row, so column names and QFETCH names have to agree. The rows pin exact
 * output: the decimal comma, rounding, the ends of the damage table and the limits on large
 * numbers. The last test combines odd texts and checks lengths only. The class holds no data, so
 * no test depends on an earlier one.
 */
#include "chars/charvalues.h"

#include <QTest>

// addColumn and QFETCH look the column type up in Qt's meta-type system. The macro has to stand at
// global scope, outside the namespace below.
Q_DECLARE_METATYPE(NumberProblem)

namespace {

// Five parameters share the type QString, so swapped arguments still compile. The brace list below
// is positional and relies on this same order. Leaving out the level means 0, which lowers
// nothing.
CharValues calc(const QString& st, const QString& ge, const QString& ko, const QString& nahkampf,
                const QString& schild, int level = 0)
{
    return deriveCharValues({st, ge, ko, nahkampf, schild}, level);
}

// Copies the load texts into the type of the "load" column, so that QCOMPARE can compare them as
// one list, length included.
QStringList limits(const CharValues& values)
{
    return QStringList(values.belastung.begin(), values.belastung.end());
}

} // namespace

// Qt Test finds the private slots through the meta-object, hence Q_OBJECT. As the class lives in a
// .cpp file, its moc output is included at the end.
class TestCharValues : public QObject
{
    Q_OBJECT
private slots:
    void damageAndLoad_data();
    void damageAndLoad();
    void speedMoveAndDodge_data();
    void speedMoveAndDodge();
    void parryAndBlock_data();
    void parryAndBlock();
    void levelLowersMoveAndDodge_data();
    void levelLowersMoveAndDodge();
    void wholeInputsHaveNoRangeLimit_data();
    void wholeInputsHaveNoRangeLimit();
    void unreadableInputEmptiesOnlyWhatDependsOnIt_data();
    void unreadableInputEmptiesOnlyWhatDependsOnIt();
    void arbitraryTextsStayBounded();
};

// The load texts are ST times 1, 2, 3, 6 and 10. Damage comes from a table for ST 8 to 20; ST 5 to
// 7 give 1W plus (ST - 10) for both texts, so 6 gives 1W-4. Other values give "Error" as damage.
void TestCharValues::damageAndLoad_data()
{
    // Qt Test stores a plain string literal in a row as QString, so these columns must be declared
    // QString. A cell whose type differs from its column fails at run time, not at compile time.
    QTest::addColumn<QString>("st");
    QTest::addColumn<QString>("thrust");
    QTest::addColumn<QString>("swing");
    QTest::addColumn<QStringList>("load");
    QTest::newRow("ST 8, the table's first row") << "8"
                                                 << "1W-3"
                                                 << "1W-2" << QStringList{"8", "16", "24", "48", "80"};
    QTest::newRow("ST 10") << "10"
                           << "1W-2"
                           << "1W" << QStringList{"10", "20", "30", "60", "100"};
    QTest::newRow("ST 13") << "13"
                           << "1W"
                           << "2W-1" << QStringList{"13", "26", "39", "78", "130"};
    QTest::newRow("ST 17") << "17"
                           << "1W+2"
                           << "3W-1" << QStringList{"17", "34", "51", "102", "170"};
    QTest::newRow("ST 20, the table's last row") << "20"
                                                 << "2W-1"
                                                 << "3W+2" << QStringList{"20", "40", "60", "120", "200"};
    // Thrust stays at 1W-3 from ST 8 to 7, while swing drops from 1W-2 to 1W-3.
    QTest::newRow("ST 7, a point weaker than the swing of 8")
        << "7"
        << "1W-3"
        << "1W-3" << QStringList{"7", "14", "21", "42", "70"};
    QTest::newRow("ST 6") << "6"
                          << "1W-4"
                          << "1W-4" << QStringList{"6", "12", "18", "36", "60"};
    QTest::newRow("ST 5") << "5"
                          << "1W-5"
                          << "1W-5" << QStringList{"5", "10", "15", "30", "50"};
    // Damage and load have separate limits: ST 4 has no damage text, yet its load is still worked
    // out, up to 4 * 10 = 40.
    QTest::newRow("ST 4, below the table") << "4"
                                           << "Error"
                                           << "Error" << QStringList{"4", "8", "12", "24", "40"};
    QTest::newRow("ST 21, above the table") << "21"
                                            << "Error"
                                            << "Error" << QStringList{"21", "42", "63", "126", "210"};
    QTest::newRow("ST 0") << "0"
                          << "Error"
                          << "Error" << QStringList{"0", "0", "0", "0", "0"};
    QTest::newRow("ST -3") << "-3"
                           << "Error"
                           << "Error" << QStringList{"-3", "-6", "-9", "-18", "-30"};
    // An exact half goes to the even neighbour, here 10, while 11,5 in the next row goes up to 12.
    // Rounding comes before multiplying, so the second load is 20 and not 21.
    QTest::newRow("ST 10,5 rounds to the even 10") << "10,5"
                                                   << "1W-2"
                                                   << "1W" << QStringList{"10", "20", "30", "60", "100"};
    QTest::newRow("ST 11,5 rounds to the even 12") << "11,5"
                                                   << "1W-1"
                                                   << "1W+2" << QStringList{"12", "24", "36", "72", "120"};
    // The table lookup uses the rounded value: 7,6 becomes 8 and gets the swing 1W-2, not the 1W-3
    // of ST 7.
    QTest::newRow("ST 7,6 rounds up into the table") << "7,6"
                                                     << "1W-3"
                                                     << "1W-2" << QStringList{"8", "16", "24", "48", "80"};
    // A limit is checked per product: 3277 * 6 = 19662 still fits, 3277 * 10 = 32770 exceeds
    // 32767, so just the last entry turns into "Error".
    QTest::newRow("ST 3277: the strongest limits leave the 16-bit range")
        << "3277"
        << "Error"
        << "Error" << QStringList{"3277", "6554", "9831", "19662", "Error"};
    QTest::newRow("ST 32767, the largest 16-bit value")
        << "32767"
        << "Error"
        << "Error" << QStringList{"32767", "Error", "Error", "Error", "Error"};
    // The negative end is accepted as ST itself, but doubling it gives -65536, so the remaining
    // four entries are "Error".
    QTest::newRow("ST -32768, the smallest 16-bit value")
        << "-32768"
        << "Error"
        << "Error" << QStringList{"-32768", "Error", "Error", "Error", "Error"};
}

// Varies ST alone; the other four inputs stay at a readable 10.
void TestCharValues::damageAndLoad()
{
    QFETCH(QString, st);
    QFETCH(QString, thrust);
    QFETCH(QString, swing);
    QFETCH(QStringList, load);
    const CharValues values = calc(st, "10", "10", "10", "10");
    QCOMPARE(values.stoss, thrust);
    QCOMPARE(values.schw, swing);
    QCOMPARE(limits(values), load);
    // "Error" in an output is not an input problem: ST 21 or 32767 was read correctly, so its
    // state stays None.
    QCOMPARE(values.st, NumberProblem::None);
}

// Basic speed is (GE + KO) / 4, shown with its fraction. Move is that speed rounded down to a
// whole number: 11 and 10 give 21 / 4 = 5,25 and move 5.
void TestCharValues::speedMoveAndDodge_data()
{
    QTest::addColumn<QString>("ge");
    QTest::addColumn<QString>("ko");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("move");
    QTest::newRow("GE 10, KO 10") << "10"
                                  << "10"
                                  << "5"
                                  << "5";
    QTest::newRow("GE 11, KO 10: a quarter") << "11"
                                             << "10"
                                             << "5,25"
                                             << "5";
    QTest::newRow("GE 12, KO 10: a half is dropped too") << "12"
                                                         << "10"
                                                         << "5,5"
                                                         << "5";
    QTest::newRow("GE 13, KO 10: three quarters are dropped") << "13"
                                                              << "10"
                                                              << "5,75"
                                                              << "5";
    // Cutting happens per input before the sum: 12 + 10 = 22, and 22 / 4 = 5,5. The uncut sum
    // 23,89 would give 5,9725.
    QTest::newRow("fractions of GE and KO are cut first") << "12,9"
                                                          << "10,99"
                                                          << "5,5"
                                                          << "5";
    QTest::newRow("basic speed 0,75 gives move 0") << "2"
                                                   << "1"
                                                   << "0,75"
                                                   << "0";
    QTest::newRow("basic speed 0") << "0"
                                   << "0"
                                   << "0"
                                   << "0";
    // Move rounds towards minus infinity, so -0,25 becomes -1. Cutting towards zero would give 0.
    QTest::newRow("a negative basic speed goes down") << "-1"
                                                      << "0"
                                                      << "-0,25"
                                                      << "-1";
    // Inputs are rounded down as well: -0,5 becomes -1, and (-1 + 2) / 4 = 0,25. Cutting towards
    // zero would give 0,5.
    QTest::newRow("a negative fraction of GE goes down") << "-0,5"
                                                         << "2"
                                                         << "0,25"
                                                         << "0";
}

// Runs at level 0 and expects dodge to show the same text as move.
void TestCharValues::speedMoveAndDodge()
{
    QFETCH(QString, ge);
    QFETCH(QString, ko);
    QFETCH(QString, speed);
    QFETCH(QString, move);
    const CharValues values = calc("10", ge, ko, "10", "10");
    QCOMPARE(values.grundgeschw, speed);
    QCOMPARE(values.bw, move);
    QCOMPARE(values.ausweichen, move);
}

// The skill is rounded down first and then halved, and the half is kept: 13,7 becomes 13 and then
// 6,5, not 6,85.
void TestCharValues::parryAndBlock_data()
{
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("half");
    QTest::newRow("13 shows the half") << "13"
                                       << "6,5";
    QTest::newRow("12") << "12"
                        << "6";
    QTest::newRow("8") << "8"
                       << "4";
    QTest::newRow("13,7 is cut to 13 first") << "13,7"
                                             << "6,5";
    QTest::newRow("0") << "0"
                       << "0";
    QTest::newRow("-3") << "-3"
                        << "-1,5";
}

// Parry and block follow the same rule on separate inputs. The input not under test is 2, whose
// half 1 appears in no row, so mixing the two up fails the test.
void TestCharValues::parryAndBlock()
{
    QFETCH(QString, skill);
    QFETCH(QString, half);
    QCOMPARE(calc("10", "10", "10", skill, "2").parieren, half);
    QCOMPARE(calc("10", "10", "10", "2", skill).abblocken, half);
}

// The level is clamped to 0 to 4 and then subtracted from move, with no floor at zero. With KO 10,
// GE 2 gives 12 / 4 = 3, and 3 - 4 = -1; level 9 counts as 4, so 5 becomes 1.
void TestCharValues::levelLowersMoveAndDodge_data()
{
    QTest::addColumn<QString>("ge");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("move");
    QTest::newRow("level 0 leaves move 5") << "10" << 0 << "5";
    QTest::newRow("move 5 at level 3") << "10" << 3 << "2";
    QTest::newRow("move 3 at level 4 goes below zero") << "2" << 4 << "-1";
    QTest::newRow("a level above 4 counts as 4") << "10" << 9 << "1";
    QTest::newRow("a level below 0 counts as 0") << "10" << -2 << "5";
}

// Compares against a second call at level 0 to show that basic speed and load ignore the level.
void TestCharValues::levelLowersMoveAndDodge()
{
    QFETCH(QString, ge);
    QFETCH(int, level);
    QFETCH(QString, move);
    const CharValues values = calc("10", ge, "10", "13", "8", level);
    QCOMPARE(values.bw, move);
    QCOMPARE(values.ausweichen, move);
    // Nothing else depends on the level.
    const CharValues atZero = calc("10", ge, "10", "13", "8");
    QCOMPARE(values.grundgeschw, atZero.grundgeschw);
    QCOMPARE(values.parieren, QStringLiteral("6,5"));
    QCOMPARE(limits(values), limits(atZero));
}

// Unlike ST, these inputs may leave the 16-bit range. What counts is the number of digits: results
// of up to fifteen, fraction included, must come out exact.
void TestCharValues::wholeInputsHaveNoRangeLimit_data()
{
    QTest::addColumn<QString>("ge");
    QTest::addColumn<QString>("ko");
    QTest::addColumn<QString>("skill");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("half");
    QTest::newRow("GE 40000 beyond 16 bits") << "40000" << "0" << "10" << "10000" << "10000" << "5";
    QTest::newRow("skill 100000 beyond 16 bits") << "10" << "10" << "100000" << "5" << "5" << "50000";
    QTest::newRow("GE -40000 below 16 bits")
        << "-40000" << "0" << "-100001" << "-10000" << "-10000" << "-50000,5";
    // The sum 19999999999997 divided by 4 is 4999999999999,25: thirteen digits before the comma
    // and two after it, fifteen in all.
    QTest::newRow("quarters of thirteen digits")
        << "9999999999999" << "9999999999998" << "10" << "4999999999999,25" << "4999999999999" << "5";
    QTest::newRow("fifteen digits, halved without a fraction")
        << "999999999999996" << "0" << "999999999999998" << "249999999999999" << "249999999999999"
        << "499999999999999";
}

void TestCharValues::wholeInputsHaveNoRangeLimit()
{
    QFETCH(QString, ge);
    QFETCH(QString, ko);
    QFETCH(QString, skill);
    QFETCH(QString, speed);
    QFETCH(QString, move);
    QFETCH(QString, half);
    const CharValues values = calc("10", ge, ko, skill, skill);
    QCOMPARE(values.grundgeschw, speed);
    QCOMPARE(values.bw, move);
    QCOMPARE(values.ausweichen, move);
    QCOMPARE(values.parieren, half);
    QCOMPARE(values.abblocken, half);
    for (const NumberProblem problem : {values.st, values.ge, values.ko, values.nahkampf, values.schild}) {
        QCOMPARE(problem, NumberProblem::None);
    }
}

// The column "input" is an index: 0 ST, 1 GE, 2 KO, 3 armed melee, 4 shield. ST reports OutOfRange
// for any number beyond 16 bits, even one of 400 digits, while the other inputs report TooLarge.
void TestCharValues::unreadableInputEmptiesOnlyWhatDependsOnIt_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<NumberProblem>("problem");
    const auto notANumber = NumberProblem::NotANumber;
    const auto tooLarge = NumberProblem::TooLarge;
    const auto outOfRange = NumberProblem::OutOfRange;
    // About 1e400, more than a double can hold (about 1.8e308). It must still count as a number
    // that is too big, not as unreadable text.
    const QString nines(400, u'9');
    QTest::newRow("ST empty") << 0 << "" << notANumber;
    QTest::newRow("ST a word") << 0 << "stark" << notANumber;
    QTest::newRow("ST with a full stop") << 0 << "10.5" << notANumber;
    QTest::newRow("ST 32768, beyond 16 bits") << 0 << "32768" << outOfRange;
    // The range check follows the rounding: 32767,5 goes to the even 32768, one above the limit.
    QTest::newRow("ST 32767,5 rounds beyond 16 bits") << 0 << "32767,5" << outOfRange;
    QTest::newRow("ST -32769") << 0 << "-32769" << outOfRange;
    QTest::newRow("ST of 400 nines") << 0 << nines << outOfRange;
    QTest::newRow("GE empty") << 1 << "" << notANumber;
    QTest::newRow("GE of sixteen digits") << 1 << "1000000000000000" << tooLarge;
    QTest::newRow("GE of 400 nines") << 1 << nines << tooLarge;
    // GE has only fourteen digits, but with KO 10 the speed is 40000000000011 / 4 =
    // 10000000000002,75, which needs sixteen. The problem is reported for GE, and KO stays None.
    QTest::newRow("GE whose quarter needs sixteen digits") << 1 << "40000000000001" << tooLarge;
    QTest::newRow("KO two commas") << 2 << "1,2,3" << notANumber;
    QTest::newRow("KO of minus 400 nines") << 2 << "-" + nines << tooLarge;
    QTest::newRow("armed melee empty") << 3 << "" << notANumber;
    // Half of this is 499999999999999,5, sixteen digits, although the input itself has fifteen.
    QTest::newRow("armed melee whose half needs sixteen digits") << 3 << "999999999999999" << tooLarge;
    QTest::newRow("shield a word") << 4 << "Schild" << notANumber;
    QTest::newRow("shield of 400 nines") << 4 << nines << tooLarge;
}

// Starts from five readable inputs and replaces one, so an output that empties without depending
// on that input shows up as a failure.
void TestCharValues::unreadableInputEmptiesOnlyWhatDependsOnIt()
{
    QFETCH(int, input);
    QFETCH(QString, text);
    QFETCH(NumberProblem, problem);
    QStringList inputs{"10", "12", "10", "13", "8"};
    // The index has to lie within 0 to 4, as QStringList does not grow on access.
    inputs[input] = text;
    const CharValues values = calc(inputs[0], inputs[1], inputs[2], inputs[3], inputs[4]);
    const bool stOk = input != 0;
    // Basic speed, move and dodge need both GE and KO, so either one empties all three.
    const bool speedOk = input != 1 && input != 2;
    const auto expected = [&](int which) { return input == which ? problem : NumberProblem::None; };
    QCOMPARE(values.st, expected(0));
    QCOMPARE(values.ge, expected(1));
    QCOMPARE(values.ko, expected(2));
    QCOMPARE(values.nahkampf, expected(3));
    QCOMPARE(values.schild, expected(4));

    QCOMPARE(values.stoss, stOk ? QStringLiteral("1W-2") : QString());
    QCOMPARE(values.schw, stOk ? QStringLiteral("1W") : QString());
    // Even with an unreadable ST the list keeps five entries, each empty. The parentheses around
    // the braced list keep the macro from splitting it at its commas.
    QCOMPARE(limits(values), stOk ? (QStringList{"10", "20", "30", "60", "100"}) : QStringList(5, QString()));
    QCOMPARE(values.grundgeschw, speedOk ? QStringLiteral("5,5") : QString());
    QCOMPARE(values.bw, speedOk ? QStringLiteral("5") : QString());
    QCOMPARE(values.ausweichen, speedOk ? QStringLiteral("5") : QString());
    QCOMPARE(values.parieren, input != 3 ? QStringLiteral("6,5") : QString());
    QCOMPARE(values.abblocken, input != 4 ? QStringLiteral("4") : QString());
}

void TestCharValues::arbitraryTextsStayBounded()
{
    // Whatever the boxes hold, every output is short: a damage text, "Error" or a small number.
    const QStringList texts{"",
                            "-",
                            ",",
                            "99999999999999999999",
                            "-1e308",
                            "1,7976931348623157",
                            QString(5000, u'9'),
                            "  12  ",
                            "\t-0,0",
                            QString(QChar(0)),
                            "١٢"};
    // Pairs each text as ST with each text as the other four inputs, at the highest level that
    // counts, so that ST and the rest fail independently.
    for (const QString& st : texts) {
        for (const QString& other : texts) {
            const CharValues values = calc(st, other, other, other, other, 4);
            for (const QString& out : {values.stoss, values.schw, values.grundgeschw, values.bw,
                                       values.ausweichen, values.parieren, values.abblocken}) {
                // The bound of 9 fits the texts listed above, not any number: a GE of thirteen
                // digits is valid and gives a longer speed. Keep that in mind when adding a text.
                QVERIFY2(out.size() <= 9, qPrintable(out));
            }
            for (const QString& limit : values.belastung) {
                // A load within 16 bits has at most six characters, as in "-32768", and "Error"
                // has five.
                QVERIFY2(limit.size() <= 7, qPrintable(limit));
            }
        }
    }
}

// Creates no application object, so the calculation has to work without one.
QTEST_APPLESS_MAIN(TestCharValues)
#include "tst_charvalues.moc"
