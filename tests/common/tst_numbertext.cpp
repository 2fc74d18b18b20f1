/*
 * Lays down how text with a decimal comma becomes a double, how a double becomes text, and how
 * doubles are rounded. readNumber() gives a finite number or nothing, readNumberOrInfinity() keeps
 * a number that is too large as an infinity, and readBoxNumber() and readWholePart() add a
 * NumberProblem; the last two are checked through verifyReading(). Writing is tested alone and
 * then together with reading, since text that was written must be readable again. Fifteen
 * significant digits are the measure throughout: up to there a value survives the round trip
 * unchanged.
 */
#include "common/numbertext.h"

#include <QTest>

// Lets NumberProblem serve as the type of a test column. The macro belongs at global scope, so it
// stands before the unnamed namespace.
Q_DECLARE_METATYPE(NumberProblem)

#include <cmath>
#include <limits>

namespace {

constexpr auto none = NumberProblem::None;
constexpr auto notANumber = NumberProblem::NotANumber;
constexpr auto tooLarge = NumberProblem::TooLarge;

// The very same double: QCOMPARE would let a neighbour pass, and a number
// read is meant to be the double nearest to what was written.
void verifyExactly(double actual, double expected)
{
    // With == equal infinities pass, which the rows for too large numbers rely on, while 0.0 and
    // -0.0 count as the same. Seventeen digits are enough to tell any two doubles apart in the
    // message.
    QVERIFY2(actual == expected, qPrintable(QStringLiteral("%1, expected %2")
                                                .arg(QString::number(actual, 'g', 17),
                                                     QString::number(expected, 'g', 17))));
}

// The columns of a reading, after those of what is read.
void addReadingColumns()
{
    // A row's << fills the columns in the order they were added, so the caller must add its own
    // columns before calling this.
    QTest::addColumn<NumberProblem>("problem");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("expected");
}

// A reading can hold a value and still not be usable: 400 nines give TooLarge with infinity in
// value, and usable() stays empty. So value is checked against number, and usable() against the
// problem alone.
void verifyReading(const NumberReading& reading, NumberProblem problem, bool number, double expected)
{
    QCOMPARE(reading.problem, problem);
    QCOMPARE(reading.value.has_value(), number);
    QCOMPARE(reading.usable().has_value(), problem == NumberProblem::None);
    if (number) {
        verifyExactly(*reading.value, expected);
    }
}

} // namespace

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void readsNumbers_data();
    void readsNumbers();
    void refusesUnreadable_data();
    void refusesUnreadable();
    void tellsTooLargeFromUnreadable_data();
    void tellsTooLargeFromUnreadable();
    void readsABox_data();
    void readsABox();
    void readsTheWholePart_data();
    void readsTheWholePart();
    void writesShortestForm_data();
    void writesShortestForm();
    void writeThenReadGivesTheValueBack_data();
    void writeThenReadGivesTheValueBack();
    void writtenExactly_data();
    void writtenExactly();
    void rounds_data();
    void rounds();
    void modifierRange();
};

void TestNumberText::readsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("whole") << "10" << 10.0;
    QTest::newRow("decimal comma") << "2,5" << 2.5;
    QTest::newRow("correctly rounded like the C++ literal") << "0,06" << 0.06;
    QTest::newRow("tenth") << "0,1" << 0.1;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("negative fraction") << "-0,5" << -0.5;
    // Digits on one side of the comma are enough. A comma with none on either side is refused, see
    // refusesUnreadable_data().
    QTest::newRow("leading comma") << ",5" << 0.5;
    QTest::newRow("trailing comma") << "5," << 5.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("surrounding blanks") << " \t12,25 " << 12.25;
    QTest::newRow("zero written long") << "0,0" << 0.0;
    QTest::newRow("largest table step") << "300000000" << 300000000.0;
    QTest::newRow("fifteen digits") << "999999999999999" << 999999999999999.0;
    QTest::newRow("sixteen digits") << "1234567890123456" << 1234567890123456.0;
    // Leading zeros do not count towards the digits, however many there are.
    QTest::newRow("many leading zeros") << "-0000000000000000000042" << -42.0;
    // This is 10^-401, far below the smallest double above zero (about 4.9e-324). The nearest
    // double is 0, and that counts as a number read, not as a failure.
    QTest::newRow("tiny fraction underflows to zero") << "0," + QString(400, u'0') + "1" << 0.0;
    // 17 digits and 292 zeros make 309 digits, about 1.7976931348623157e308. The text is not the
    // exact value of the largest double, but must be read as that one and not as an overflow.
    QTest::newRow("close to the largest double") << "17976931348623157" + QString(292, u'0')
                                                 << std::numeric_limits<double>::max();
}

void TestNumberText::readsNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    const std::optional<double> value = readNumber(text);
    QVERIFY(value.has_value());
    verifyExactly(*value, expected);
}

void TestNumberText::refusesUnreadable_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("lone comma") << ",";
    QTest::newRow("lone minus") << "-";
    QTest::newRow("minus comma") << "-,";
    QTest::newRow("two commas") << "1,2,3";
    QTest::newRow("full stop") << "1.5";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("plus sign") << "+3";
    QTest::newRow("minus after digits") << "3-";
    QTest::newRow("blank inside") << "1 2";
    QTest::newRow("letter") << "zehn";
    QTest::newRow("infinity spelled") << "inf";
    // Unicode calls this character a digit, and so does QChar::isDigit(); only 0 to 9 may be
    // accepted.
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663));
    // Well formed, but 10^400 has no finite double. readNumberOrInfinity() gives infinity for such
    // a text.
    QTest::newRow("too large for a double") << "1" + QString(400, u'0');
}

void TestNumberText::refusesUnreadable()
{
    QFETCH(QString, text);
    QVERIFY(!readNumber(text).has_value());
}

void TestNumberText::tellsTooLargeFromUnreadable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("expected");
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("400 nines") << QString(400, u'9') << true << infinity;
    QTest::newRow("minus 400 nines") << "-" + QString(400, u'9') << true << -infinity;
    QTest::newRow("too large with a fraction") << "1" + QString(400, u'0') + ",5" << true << infinity;
    QTest::newRow("a readable number stays") << "2,5" << true << 2.5;
    // Conversion routines often report underflow and overflow alike as a range error, so the two
    // have to be told apart: this one is 0, not infinity.
    QTest::newRow("a tiny fraction is no infinity") << "0," + QString(400, u'0') + "1" << true << 0.0;
    QTest::newRow("not a number") << "1,2,3" << false << 0.0;
    // The form is judged before the size: one letter makes the text unreadable, even though the
    // digits after it would be too large.
    QTest::newRow("digits after a letter") << "x" + QString(400, u'9') << false << 0.0;
}

void TestNumberText::tellsTooLargeFromUnreadable()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, expected);
    const std::optional<double> value = readNumberOrInfinity(text);
    QCOMPARE(value.has_value(), number);
    if (number) {
        verifyExactly(*value, expected);
        // Ties the two readers together: readNumber() has a value exactly where this one is
        // finite. For 400 nines it has none, for "2,5" it has one.
        QCOMPARE(readNumber(text).has_value(), !std::isinf(expected));
    }
}

void TestNumberText::readsABox_data()
{
    QTest::addColumn<QString>("text");
    addReadingColumns();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("empty") << "" << notANumber << false << 0.0;
    QTest::newRow("decimal comma") << "2,5" << none << true << 2.5;
    QTest::newRow("full stop") << "2.5" << notANumber << false << 0.0;
    QTest::newRow("minus") << "-3" << none << true << -3.0;
    QTest::newRow("plus") << "+3" << notANumber << false << 0.0;
    QTest::newRow("fraction kept") << "-0,5" << none << true << -0.5;
    QTest::newRow("largest double") << "17976931348623157" + QString(292, u'0') << none << true
                                    << std::numeric_limits<double>::max();
    // The infinity stays in value although the problem is TooLarge, so a caller can still see the
    // sign of what was typed.
    QTest::newRow("400 nines keep their infinity") << QString(400, u'9') << tooLarge << true << infinity;
    QTest::newRow("minus 400 nines") << "-" + QString(400, u'9') << tooLarge << true << -infinity;
}

void TestNumberText::readsABox()
{
    QFETCH(QString, text);
    QFETCH(NumberProblem, problem);
    QFETCH(bool, number);
    QFETCH(double, expected);
    verifyReading(readBoxNumber(text), problem, number, expected);
}

void TestNumberText::readsTheWholePart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("limit");
    addReadingColumns();
    const double infinity = std::numeric_limits<double>::infinity();
    // The first whole number with sixteen digits. Whole numbers below it have at most fifteen,
    // which writeNumber() keeps unrounded.
    const double limit = 1e15;
    QTest::newRow("fraction dropped") << "17,9" << infinity << none << true << 17.0;
    // The whole part is the next whole number below, not the number with its fraction cut off:
    // -0,5 gives -1 and not 0.
    QTest::newRow("negative goes down") << "-0,5" << infinity << none << true << -1.0;
    QTest::newRow("negative whole stays") << "-17" << infinity << none << true << -17.0;
    QTest::newRow("negative fraction goes down") << "-17,1" << infinity << none << true << -18.0;
    QTest::newRow("blanks around") << " 18 " << infinity << none << true << 18.0;
    QTest::newRow("empty") << "" << infinity << notANumber << false << 0.0;
    QTest::newRow("full stop") << "17.9" << infinity << notANumber << false << 0.0;
    // With infinity as the limit only numbers beyond the doubles are too large.
    QTest::newRow("huge but finite counts") << "1" + QString(300, u'0') << infinity << none << true << 1e300;
    QTest::newRow("beyond the doubles") << QString(400, u'9') << infinity << tooLarge << true << infinity;
    QTest::newRow("below the limit") << "999999999999999,5" << limit << none << true << 999999999999999.0;
    // 999999999999999,5 is less than 1e15 in size, so the text passes, and rounding down then
    // gives -1e15. A usable result can therefore equal minus the limit, though never plus the
    // limit.
    QTest::newRow("the limit judges the number before Int")
        << "-999999999999999,5" << limit << none << true << -1e15;
    // The limit itself is already too large. The value is still delivered beside the problem.
    QTest::newRow("at the limit") << "1000000000000000" << limit << tooLarge << true << 1e15;
    QTest::newRow("minus the limit") << "-1000000000000000" << limit << tooLarge << true << -1e15;
}

void TestNumberText::readsTheWholePart()
{
    QFETCH(QString, text);
    QFETCH(double, limit);
    QFETCH(NumberProblem, problem);
    QFETCH(bool, number);
    QFETCH(double, expected);
    verifyReading(readWholePart(text, limit), problem, number, expected);
}

void TestNumberText::writesShortestForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 5.0 << "5";
    QTest::newRow("quarter") << 5.25 << "5,25";
    QTest::newRow("half") << 6.5 << "6,5";
    QTest::newRow("negative") << -3.0 << "-3";
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of a negative zero is dropped, so that "-0" is never shown.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("small table step") << 0.0025 << "0,0025";
    // Large numbers are written out in full, since the reader refuses an exponent such as "1e3".
    QTest::newRow("large without exponent") << 1e22 << "10000000000000000000000";
    QTest::newRow("no thousands separator") << 1400.0 << "1400";
    // The sum is 0.30000000000000004 as a double; rounded to fifteen significant digits it becomes
    // 0,3.
    QTest::newRow("binary noise of a sum") << 0.1 + 0.2 << "0,3";
    QTest::newRow("binary noise of a difference") << 10.3 - 3 << "7,3";
    QTest::newRow("binary noise just below") << 8.2 - 3 << "5,2";
    QTest::newRow("fifteen digits stay") << 123456789012345.0 << "123456789012345";
    QTest::newRow("fifteen digits of a fraction stay") << 0.123456789012345 << "0,123456789012345";
    // The first fifteen digits, 123456789012345, are followed by a 6 and so round up to
    // 123456789012346; a zero then fills the sixteenth place.
    QTest::newRow("the sixteenth digit rounds") << 1234567890123456.0 << "1234567890123460";
    // Sixteen nines: rounding to fifteen digits carries all the way through and lengthens the
    // whole part from five digits to six.
    QTest::newRow("rounding carries into a new digit") << 99999.99999999999 << "100000";
    QTest::newRow("negative noise") << -(10.3 - 3) << "-7,3";
    QTest::newRow("third") << 1.0 / 3.0 << "0,333333333333333";
    // The digits begin 1.7976931348623157, so ordinary rounding to fifteen would end in 232. That
    // lies above the largest double, and readNumber() would refuse it. Here the last digit has to
    // stay at 231.
    QTest::newRow("largest stays readable")
        << std::numeric_limits<double>::max() << "179769313486231" + QString(294, u'0');
    QTest::newRow("three quarters") << 5.75 << "5,75";
    QTest::newRow("negative quarter") << -0.25 << "-0,25";
    QTest::newRow("an eighth") << 0.125 << "0,125";
    QTest::newRow("thirteen digits and three quarters") << 9999999999999.75 << "9999999999999,75";
    QTest::newRow("fourteen digits and a half") << 99999999999999.5 << "99999999999999,5";
    // Sixteen digits long, but with a single significant one, so nothing is rounded away.
    QTest::newRow("sixteen digits") << 1e15 << "1000000000000000";
}

void TestNumberText::writesShortestForm()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(writeNumber(value), expected);
}

void TestNumberText::writeThenReadGivesTheValueBack_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("exact"); // at most fifteen digits: the same double comes back
    QTest::newRow("quarter") << 5.25 << true;
    QTest::newRow("table step") << 0.0025 << true;
    QTest::newRow("fifteen digits") << 999999999999999.0 << true;
    QTest::newRow("fifteen digits of a fraction") << 0.333333333333333 << true;
    // False only means that the same double is not demanded. 0,333333333333333 is a double of its
    // own beside 1/3.
    QTest::newRow("third") << 1.0 / 3.0 << false;
    QTest::newRow("largest") << std::numeric_limits<double>::max() << false;
    // The allowed deviation, this value times 1e-14, underflows to 0, so in effect this one has to
    // come back unchanged.
    QTest::newRow("smallest denormal") << std::numeric_limits<double>::denorm_min() << false;
    QTest::newRow("negative pi") << -3.141592653589793 << false;
}

void TestNumberText::writeThenReadGivesTheValueBack()
{
    QFETCH(double, value);
    QFETCH(bool, exact);
    const QString text = writeNumber(value);
    const std::optional<double> back = readNumber(text);
    QVERIFY(back.has_value());
    if (exact) {
        verifyExactly(*back, value);
    } else {
        QCOMPARE(writeNumber(*back), text); // what was shown is what is read
        // Rounding to fifteen digits shifts a value by at most 5e-15 of its size. The bound of
        // 1e-14 also leaves room for the largest double, whose last digit is rounded down instead
        // of up.
        QVERIFY(std::abs(*back - value) <= std::abs(value) * 1e-14);
    }
}

void TestNumberText::writtenExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("exactly");
    QTest::newRow("quarter") << 5.25 << true;
    QTest::newRow("fifteen digits") << 4999999999999.25 << true;
    // Fourteen digits before the comma and two after it make sixteen, so the last one is lost in
    // writing.
    QTest::newRow("sixteen digits") << 10000000000000.25 << false;
    // What counts is that the text leads back to the same double, not that the double equals the
    // decimal fraction. 0.1 + 0.2 fails here because its text, 0,3, is read as a different double.
    QTest::newRow("a tenth as near as a double gets") << 0.1 << true;
    QTest::newRow("binary noise") << 0.1 + 0.2 << false;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
}

void TestNumberText::writtenExactly()
{
    QFETCH(double, value);
    QFETCH(bool, exactly);
    QCOMPARE(isWrittenExactly(value), exactly);
}

void TestNumberText::rounds_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("halfEven");
    QTest::addColumn<double>("intPart");
    QTest::addColumn<double>("halfAway");
    // The columns part at the halves: -2.5 goes to the even -2, down to -3 with Int(), and away
    // from zero to -3.
    QTest::newRow("-2.5") << -2.5 << -2.0 << -3.0 << -3.0;
    QTest::newRow("-1.5") << -1.5 << -2.0 << -2.0 << -2.0;
    QTest::newRow("-0.5") << -0.5 << 0.0 << -1.0 << -1.0;
    QTest::newRow("0.5") << 0.5 << 0.0 << 0.0 << 1.0;
    QTest::newRow("2.5") << 2.5 << 2.0 << 2.0 << 3.0;
    QTest::newRow("3.5") << 3.5 << 4.0 << 3.0 << 4.0;
    QTest::newRow("10.5") << 10.5 << 10.0 << 10.0 << 11.0;
    QTest::newRow("11.5") << 11.5 << 12.0 << 11.0 << 12.0;
    QTest::newRow("17.5") << 17.5 << 18.0 << 17.0 << 18.0;
    // The largest double below 0.5. Adding 0.5 gives exactly 1.0 after rounding, so a method that
    // adds a half and rounds down would wrongly return 1.
    QTest::newRow("just below a half") << 0.49999999999999994 << 0.0 << 0.0 << 0.0;
    QTest::newRow("just above minus a half") << -0.49999999999999994 << -0.0 << -1.0 << -0.0;
    // From 2^52 = 4503599627370496 on, doubles have no fraction, so this is the largest one with a
    // half. Its lower neighbour ends in 5 and is odd, so half-even goes up as well.
    QTest::newRow("the last half below 2^52") << 4503599627370495.5 << 4503599627370496.0 << 4503599627370495.0
                                                << 4503599627370496.0;
    // 2^54, already whole: all three have to hand it back as it is.
    QTest::newRow("a whole number beyond 2^53") << 18014398509481984.0 << 18014398509481984.0
                                                  << 18014398509481984.0 << 18014398509481984.0;
    // Not a half, so both rounding rules go to the nearer -5, while Int() goes down to -6.
    QTest::newRow("-5.25") << -5.25 << -5.0 << -6.0 << -5.0;
}

void TestNumberText::rounds()
{
    QFETCH(double, value);
    QFETCH(double, halfEven);
    QFETCH(double, intPart);
    QFETCH(double, halfAway);
    QCOMPARE(roundHalfEven(value), halfEven);
    QCOMPARE(Int(value), intPart);
    QCOMPARE(roundHalfAwayFromZero(value), halfAway);
}

void TestNumberText::modifierRange()
{
    // Both ends of the range belong to it; the next whole number beyond either end gives nothing.
    QCOMPARE(toModifier(32767.0), std::optional<Modifier>(32767));
    QCOMPARE(toModifier(-32768.0), std::optional<Modifier>(-32768));
    QVERIFY(!toModifier(32768.0).has_value());
    QVERIFY(!toModifier(-32769.0).has_value());
    // Every comparison with NaN is false, so a check that only asks whether the number is too
    // small or too large would let it through.
    QVERIFY(!toModifier(std::nan("")).has_value());
}

// Only plain functions are tested, so no application object is created.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
