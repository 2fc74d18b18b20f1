#pragma once

// Numbers as the game master types and reads them (decimal comma, shortest
// form), the three ways the rules round, and the signed 16-bit modifier in
// which the rules count.
//
// A box's text becomes a number in one place: ReadBoxNumber, or ReadWholePart
// where a rule counts the whole part only; readNumber and
// readNumberOrInfinity are the grammar beneath them. A computation takes the
// texts as typed and reads them itself, so that a rule which looks at the
// text (a weight of "0", a skill of "-") stays beside the rule that reads the
// number; for each input it cannot use it gives back a NumberProblem, and the
// window marks that box through its InputMarks (common/inputmark.h) or words
// a message. Two computations take plain numbers instead, because their window
// must judge the boxes first: the shot, whose window reads its three boxes
// with readBoxNumber and marks them by the same problems, and the scatter
// roll, whose throwing value is asked for before the dice roll.

#include <QString>

#include <cstdint>
#include <limits>
#include <optional>

// A modifier of the rules: the running total of a shot, the lighting value,
// a strength or a load limit.
using Modifier = std::int16_t;

// Reads a number written with the decimal comma: optional blanks, an optional
// leading minus, digits with at most one comma, optional blanks ("2,5", "-3",
// ",5", "5,"). The result is the double nearest to the written value. Empty,
// malformed ("1,2,3", ",", "1.5", "1e3") or too large for a double: no value.
std::optional<double> readNumber(const QString& text);

// As readNumber, but a number too large for a double reads as the infinity
// of its sign, so that it can be told from a text that is no number at all.
std::optional<double> readNumberOrInfinity(const QString& text);

// Why a box's text gives no number to compute with.
enum class NumberProblem {
    None,
    NotANumber, // empty or malformed, as readNumber refuses it
    TooLarge,   // a number, but too large to compute with
    OutOfRange, // a number, but outside the range that its rule takes
};

// A box's text as a number.
struct NumberReading
{
    // What the text says; an infinity for a number beyond the doubles, so
    // that a rule may still count it (as too heavy, say). None when the
    // text is no number.
    std::optional<double> value;
    NumberProblem problem = NumberProblem::None;

    // The number to compute with: none while there is a problem.
    std::optional<double> usable() const { return problem == NumberProblem::None ? value : std::nullopt; }
};

// The text read as readNumberOrInfinity reads it; an infinity is TooLarge.
NumberReading readBoxNumber(const QString& text);

// The whole part (Int) of the number, as the rules count dice, sums, skills
// and attributes: "17,9" counts 17, "-0,5" counts -1. TooLarge also when the
// number as written is not below the limit in size, judged before Int.
NumberReading readWholePart(const QString& text, double limit = std::numeric_limits<double>::infinity());

// How many significant decimal digits a written number keeps at most: as
// many as a double holds for every decimal of that length, so that each one
// reads back as the number it was written from.
inline constexpr int writtenDigits = std::numeric_limits<double>::digits10;

// Below this size a whole part and a fraction of quarters (",25", ",5",
// ",75") fit into the written digits together: two of them go to the
// fraction.
namespace numbertext_detail {
constexpr double powerOfTen(int exponent)
{
    double power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}
} // namespace numbertext_detail

inline constexpr double quartersWholeLimit = numbertext_detail::powerOfTen(writtenDigits - 2);

// Writes a number in its shortest form: rounded to writtenDigits significant
// digits, no exponent, no thousands separator, a decimal comma only for a
// fraction, no trailing zeros ("5", "5,25", "-3", and "7,3" for the double
// nearest to 10,3 - 3). A number of at most that many digits reads back as
// the same double, and any written text reads back to one that writes the
// same text again.
QString writeNumber(double value);

// Whether writeNumber shows the value as it is, without rounding it away.
bool isWrittenExactly(double value);

// Nearest whole number, halves to the even neighbour (-2.5 gives -2, 3.5 gives 4).
double roundHalfEven(double value);

// The largest whole number not above the value (Int of -0.5 is -1).
double Int(double value);

// Nearest whole number, halves away from zero (17.5 gives 18, -0.5 gives -1).
double roundHalfAwayFromZero(double value);

// A whole value as a Modifier; no value when it lies outside the 16-bit range.
std::optional<Modifier> toModifier(double wholeValue);
