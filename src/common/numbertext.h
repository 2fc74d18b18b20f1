#pragma once

// Numbers as the game master types and reads them (decimal comma, shortest
// form), the three ways the rules round, and the signed 16-bit modifier in
// which the rules count.

#include <QString>

#include <cstdint>
#include <optional>

// A modifier of the rules: the running total of a shot, the lighting value,
// a strength or a load limit.
using Modifier = std::int16_t;

// Reads a number written with the decimal comma: optional blanks, an optional
// leading minus, digits with at most one comma, optional blanks ("2,5", "-3",
// ",5", "5,"). The result is the double nearest to the written value. Empty,
// malformed ("1,2,3", ",", "1.5", "1e3") or too large for a double: no value.
std::optional<double> ReadNumber(const QString& text);

// As ReadNumber, but a number too large for a double reads as the infinity
// of its sign, so that it can be told from a text that is no number at all.
std::optional<double> ReadNumberOrInfinity(const QString& text);

// How many significant decimal digits a written number keeps at most.
inline constexpr int writtenDigits = 15;

// Writes a number in its shortest form: rounded to writtenDigits significant
// digits, no exponent, no thousands separator, a decimal comma only for a
// fraction, no trailing zeros ("5", "5,25", "-3", and "7,3" for the double
// nearest to 10,3 - 3). A number of at most that many digits reads back as
// the same double, and any written text reads back to one that writes the
// same text again.
QString WriteNumber(double value);

// Whether WriteNumber shows the value as it is, without rounding it away.
bool IsWrittenExactly(double value);

// Nearest whole number, halves to the even neighbour (-2.5 gives -2, 3.5 gives 4).
double RoundHalfEven(double value);

// The largest whole number not above the value (Int of -0.5 is -1).
double Int(double value);

// Nearest whole number, halves away from zero (17.5 gives 18, -0.5 gives -1).
double RoundHalfAwayFromZero(double value);

// A whole value as a Modifier; no value when it lies outside the 16-bit range.
std::optional<Modifier> ToModifier(double wholeValue);
