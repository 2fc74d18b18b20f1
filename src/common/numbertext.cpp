#include "common/numbertext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A whole number of up to fifteen digits is exact both as a double and as
// an integer.
constexpr int exactWholeDigits = 15;

// Below this, a number of quarters has at most fifteen significant digits.
constexpr double quarterLimit = 1e13;

} // namespace

std::optional<double> ReadNumberOrInfinity(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }

    // Build the C form ("-12.5") while checking the grammar, so that the
    // conversion below never sees anything it could read differently.
    std::string plain;
    plain.reserve(static_cast<std::size_t>(end - begin));
    qsizetype pos = begin;
    if (pos < end && text[pos] == u'-') {
        plain.push_back('-');
        ++pos;
    }
    const bool minus = pos > begin;
    bool sawDigit = false;
    bool sawComma = false;
    bool wholePartNonZero = false;
    std::int64_t whole = 0; // the digits before the comma, while they are few
    int digits = 0;
    for (; pos < end; ++pos) {
        const QChar c = text[pos];
        if (isAsciiDigit(c)) {
            sawDigit = true;
            if (!sawComma) {
                wholePartNonZero = wholePartNonZero || c != u'0';
                if (++digits <= exactWholeDigits) {
                    whole = whole * 10 + (c.unicode() - u'0');
                }
            }
            plain.push_back(static_cast<char>(c.unicode()));
        } else if (c == u',' && !sawComma) {
            sawComma = true;
            plain.push_back('.');
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit) {
        return std::nullopt;
    }
    // A short whole number, the common case, needs no general conversion;
    // "-0" stays the negative zero that the conversion would give.
    if (!sawComma && digits <= exactWholeDigits) {
        const auto magnitude = static_cast<double>(whole);
        return minus ? -magnitude : magnitude;
    }

    double value = 0.0;
    const char* first = plain.data();
    const char* last = first + plain.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // A whole part beyond the doubles overflows; a tiny fraction only
        // underflows, and its nearest double is zero.
        const bool negative = plain.front() == '-';
        if (wholePartNonZero) {
            const double infinity = std::numeric_limits<double>::infinity();
            return negative ? -infinity : infinity;
        }
        return negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return value; // an infinity only where the conversion itself went beyond the doubles
}

std::optional<double> ReadNumber(const QString& text)
{
    const std::optional<double> value = ReadNumberOrInfinity(text);
    if (!value || std::isinf(*value)) {
        return std::nullopt;
    }
    return value;
}

NumberReading ReadBoxNumber(const QString& text)
{
    NumberReading reading;
    reading.value = ReadNumberOrInfinity(text);
    if (!reading.value) {
        reading.problem = NumberProblem::NotANumber;
    } else if (std::isinf(*reading.value)) {
        reading.problem = NumberProblem::TooLarge;
    }
    return reading;
}

NumberReading ReadWholePart(const QString& text, double limit)
{
    NumberReading reading = ReadBoxNumber(text);
    if (!reading.value) {
        return reading;
    }
    if (!(std::abs(*reading.value) < limit)) {
        reading.problem = NumberProblem::TooLarge;
    }
    reading.value = Int(*reading.value);
    return reading;
}

QString WriteNumber(double value)
{
    if (!std::isfinite(value)) {
        return QString();
    }
    if (value == 0.0) {
        return QStringLiteral("0"); // also for -0.0, which the rules never show
    }
    // Most of the game's values are whole, halves or quarters; while the
    // whole part has at most thirteen digits they are exact as a count of
    // quarters, have no more than fifteen significant digits, and are
    // written without the general conversion.
    const double quarters = std::abs(value) * 4;
    if (quarters < 4 * quarterLimit && std::trunc(quarters) == quarters) {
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
    // Fifteen significant digits hold every decimal of that length exactly
    // and drop the binary noise of a sum like 10,3 - 3 (7,300000000000001).
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, writtenDigits - 1);
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const bool negative = scientific.front() == '-';
    const std::size_t mark = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, mark)) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(mark + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // Rounded up beyond the largest double, the text would not read back.
    if (exponent == std::numeric_limits<double>::max_exponent10 && digits > "179769313486231") {
        digits = "179769313486231";
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    // The digits stand for d,ddd... times ten to the exponent.
    std::string text = negative ? "-" : "";
    const int wholeDigits = exponent + 1;
    if (wholeDigits <= 0) {
        text += "0,";
        text.append(static_cast<std::size_t>(-wholeDigits), '0');
        text += digits;
    } else if (static_cast<std::size_t>(wholeDigits) >= digits.size()) {
        text += digits;
        text.append(static_cast<std::size_t>(wholeDigits) - digits.size(), '0');
    } else {
        text += digits.substr(0, static_cast<std::size_t>(wholeDigits));
        text += ',';
        text += digits.substr(static_cast<std::size_t>(wholeDigits));
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsWrittenExactly(double value)
{
    return std::isfinite(value) && ReadNumber(WriteNumber(value)) == value;
}

double RoundHalfEven(double value)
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

double RoundHalfAwayFromZero(double value)
{
    return std::round(value);
}

std::optional<Modifier> ToModifier(double wholeValue)
{
    if (!(wholeValue >= std::numeric_limits<Modifier>::min()
          && wholeValue <= std::numeric_limits<Modifier>::max())) {
        return std::nullopt;
    }
    return static_cast<Modifier>(wholeValue);
}
