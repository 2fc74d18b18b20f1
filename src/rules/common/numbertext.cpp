#include "common/numbertext.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The text without the blanks around it.
QStringView withoutBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return QStringView(text).sliced(begin, end - begin);
}

// A number as written, checked against the grammar: an optional minus,
// digits with at most one comma.
struct WrittenDecimal
{
    std::string plain; // the C form ("-12.5"), which nothing can read differently
    bool negative = false;
    bool hasComma = false;
    bool wholePartNonZero = false;
    int wholeDigits = 0;    // digits before the comma, leading zeros included
    std::int64_t whole = 0; // their value, while there are at most writtenDigits of them
};

std::optional<WrittenDecimal> scanDecimal(QStringView text)
{
    WrittenDecimal decimal;
    decimal.plain.reserve(static_cast<std::size_t>(text.size()));
    qsizetype pos = 0;
    if (pos < text.size() && text[pos] == u'-') {
        decimal.negative = true;
        decimal.plain.push_back('-');
        ++pos;
    }
    bool sawDigit = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (isAsciiDigit(c)) {
            sawDigit = true;
            if (!decimal.hasComma) {
                decimal.wholePartNonZero = decimal.wholePartNonZero || c != u'0';
                if (++decimal.wholeDigits <= writtenDigits) {
                    decimal.whole = decimal.whole * 10 + (c.unicode() - u'0');
                }
            }
            decimal.plain.push_back(static_cast<char>(c.unicode()));
        } else if (c == u',' && !decimal.hasComma) {
            decimal.hasComma = true;
            decimal.plain.push_back('.');
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit) {
        return std::nullopt;
    }
    return decimal;
}

// The double nearest to the decimal; beyond the doubles, the infinity of its
// sign.
std::optional<double> convertDecimal(const WrittenDecimal& decimal)
{
    // A short whole number, the common case, is exact as it stands; "-0"
    // stays the negative zero that the conversion would give.
    if (!decimal.hasComma && decimal.wholeDigits <= writtenDigits) {
        const auto magnitude = static_cast<double>(decimal.whole);
        return decimal.negative ? -magnitude : magnitude;
    }
    double value = 0.0;
    const char* first = decimal.plain.data();
    const char* last = first + decimal.plain.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // A whole part beyond the doubles overflows; a tiny fraction only
        // underflows, and its nearest double is zero.
        if (decimal.wholePartNonZero) {
            const double infinity = std::numeric_limits<double>::infinity();
            return decimal.negative ? -infinity : infinity;
        }
        return decimal.negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return value; // an infinity only where the conversion itself went beyond the doubles
}

} // namespace

std::optional<double> readNumberOrInfinity(const QString& text)
{
    const std::optional<WrittenDecimal> decimal = scanDecimal(withoutBlanks(text));
    if (!decimal) {
        return std::nullopt;
    }
    return convertDecimal(*decimal);
}

std::optional<double> readNumber(const QString& text)
{
    const std::optional<double> value = readNumberOrInfinity(text);
    if (!value || std::isinf(*value)) {
        return std::nullopt;
    }
    return value;
}

NumberReading readBoxNumber(const QString& text)
{
    NumberReading reading;
    reading.value = readNumberOrInfinity(text);
    if (!reading.value) {
        reading.problem = NumberProblem::NotANumber;
    } else if (std::isinf(*reading.value)) {
        reading.problem = NumberProblem::TooLarge;
    }
    return reading;
}

NumberReading readWholePart(const QString& text, double limit)
{
    NumberReading reading = readBoxNumber(text);
    if (!reading.value) {
        return reading;
    }
    if (!(std::abs(*reading.value) < limit)) {
        reading.problem = NumberProblem::TooLarge;
    }
    reading.value = Int(*reading.value);
    return reading;
}

namespace {

// The largest double to writtenDigits digits, cut rather than rounded: a
// text rounded up from it would lie beyond the doubles and not read back.
constexpr std::string_view largestDoubleDigits = "179769313486231";
static_assert(largestDoubleDigits.size() == writtenDigits);

// Most of the game's values are whole, halves or quarters: below the limit
// they are exact as a count of quarters and are written straight from it,
// without the general conversion. None for any other value.
std::optional<QString> writeQuarters(double value)
{
    const double quarters = std::abs(value) * 4;
    if (!(quarters < 4 * quartersWholeLimit && std::trunc(quarters) == quarters)) {
        return std::nullopt;
    }
    const auto count = static_cast<std::uint64_t>(quarters);
    static constexpr std::array<std::u16string_view, 4> fractions{u"", u",25", u",5", u",75"};
    const std::u16string_view fraction = fractions[count % 4];
    // Written from the end: the fraction, the digits, the sign.
    std::array<char16_t, 20> text{};
    auto* at = text.data() + text.size() - fraction.size();
    std::copy(fraction.begin(), fraction.end(), at);
    for (std::uint64_t whole = count / 4;; whole /= 10) {
        *--at = static_cast<char16_t>(u'0' + whole % 10);
        if (whole < 10) {
            break;
        }
    }
    if (value < 0) {
        *--at = u'-';
    }
    return QString(reinterpret_cast<const QChar*>(at), text.data() + text.size() - at);
}

// A value as its significant digits d,ddd... times ten to the exponent.
struct SignificantDigits
{
    bool negative = false;
    std::string digits; // no trailing zeros, at least one digit
    int exponent = 0;
};

// Rounded to writtenDigits significant digits, which hold every decimal of
// that length exactly and drop the binary noise of a sum like 10,3 - 3
// (7,300000000000001).
SignificantDigits significantDigits(double value)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, writtenDigits - 1);
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t mark = scientific.find('e');

    SignificantDigits number;
    number.negative = scientific.front() == '-';
    for (const char c : scientific.substr(0, mark)) {
        if (c >= '0' && c <= '9') {
            number.digits.push_back(c);
        }
    }
    const std::string_view exponentText = scientific.substr(mark + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), number.exponent);
    if (number.exponent == std::numeric_limits<double>::max_exponent10 && number.digits > largestDoubleDigits) {
        number.digits = largestDoubleDigits;
    }
    while (number.digits.size() > 1 && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    return number;
}

// The digits written out with a decimal comma where the exponent puts it,
// and no exponent.
QString placeComma(const SignificantDigits& number)
{
    std::string text = number.negative ? "-" : "";
    const int wholeDigits = number.exponent + 1;
    if (wholeDigits <= 0) {
        text += "0,";
        text.append(static_cast<std::size_t>(-wholeDigits), '0');
        text += number.digits;
    } else if (static_cast<std::size_t>(wholeDigits) >= number.digits.size()) {
        text += number.digits;
        text.append(static_cast<std::size_t>(wholeDigits) - number.digits.size(), '0');
    } else {
        text += number.digits.substr(0, static_cast<std::size_t>(wholeDigits));
        text += ',';
        text += number.digits.substr(static_cast<std::size_t>(wholeDigits));
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString writeNumber(double value)
{
    if (!std::isfinite(value)) {
        return QString();
    }
    if (value == 0.0) {
        return QStringLiteral("0"); // also for -0.0, which the rules never show
    }
    if (std::optional<QString> quarters = writeQuarters(value)) {
        return *std::move(quarters);
    }
    return placeComma(significantDigits(value));
}

bool isWrittenExactly(double value)
{
    return std::isfinite(value) && readNumber(writeNumber(value)) == value;
}

double roundHalfEven(double value)
{
    // nearbyint rounds in the current mode, which is to nearest, ties to even,
    // unless someone changed it; do it by hand so that nothing can.
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5) {
        return floor;
    }
    if (diff > 0.5) {
        return floor + 1.0;
    }
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

double Int(double value)
{
    return std::floor(value);
}

double roundHalfAwayFromZero(double value)
{
    // By hand, like the half-even rounding above: some C libraries (MinGW's
    // among them) round by adding a half and cutting, which takes the double
    // just below a half up to 1. The difference from the floor is exact.
    if (value < 0.0) {
        return -roundHalfAwayFromZero(-value);
    }
    const double floor = std::floor(value);
    return value - floor < 0.5 ? floor : floor + 1.0;
}

std::optional<Modifier> toModifier(double wholeValue)
{
    if (!(wholeValue >= std::numeric_limits<Modifier>::min()
          && wholeValue <= std::numeric_limits<Modifier>::max())) {
        return std::nullopt;
    }
    return static_cast<Modifier>(wholeValue);
}
