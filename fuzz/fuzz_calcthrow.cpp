#include "fuzzinput.h"
#include "fuzzstacks.h"

#include "common/numbertext.h"
#include "throw/throwcalc.h"
#include "throw/throwwords.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// The rules' throw table, written out here again on purpose so that a wrong
// row of the program's table shows: ratio limits and distance multipliers.
constexpr std::array<std::array<double, 2>, 18> table = {{
    {0.05, 3.5},
    {0.06, 3},
    {0.1, 2.5},
    {0.15, 1.9},
    {0.2, 1.5},
    {0.25, 1.2},
    {0.375, 1},
    {0.5, 0.8},
    {0.75, 0.7},
    {1, 0.6},
    {1.25, 0.5},
    {1.5, 0.4},
    {2, 0.3},
    {2.5, 0.25},
    {3, 0.2},
    {4, 0.15},
    {5, 0.1},
    {10, 0.05},
}};

double multiplierFor(double ratio)
{
    for (const auto& [limit, multiplier] : table) {
        if (ratio <= limit) {
            return multiplier;
        }
    }
    return table.back()[1]; // above the last limit: the heaviest row
}

// The damage bands for a positive strength, the strength's bands first.
QString damageFor(double w, double s)
{
    if (w >= s * 3.5) {
        return QStringLiteral("N/A");
    }
    if (w >= s * 1.5) {
        return QStringLiteral("Stoß");
    }
    if (w >= s * 0.5) {
        return QStringLiteral("Stoß +1 pro W");
    }
    if (w >= 2.5) {
        return QStringLiteral("Stoß");
    }
    return w >= 1 ? QStringLiteral("Stoß -1 pro W") : QStringLiteral("Stoß -2 pro W");
}

// Whole metres, halves away from zero, a full stop between groups of three.
QString distanceFor(double metres)
{
    const double whole = std::round(metres);
    if (whole == 0) {
        return QString();
    }
    QString digits = QString::number(whole, 'f', 0);
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3) {
        digits.insert(pos, u'.');
    }
    return digits;
}

// The metres a distance text shows, 0 for the empty text.
double metresOf(const QString& distanceText)
{
    QString digits = distanceText;
    digits.remove(u'.');
    return digits.isEmpty() ? 0 : digits.toDouble();
}

// Up to 15 significant digits the text is exact; beyond them a written
// number may end in zeros.
bool sameDistance(const QString& shown, double metres)
{
    if (std::round(metres) < 1e15) {
        return shown == distanceFor(metres);
    }
    return std::abs(metresOf(shown) - std::round(metres)) <= std::round(metres) * 1e-14;
}

// What the rules give for a computed throw: the bonus rounds down, the
// effective strength to the nearest with halves to even and chooses the row;
// the distance and the damage take the plain strength.
void checkComputed(const ThrowResult& result, const QString& weightText, const QString& strengthText,
                   const QString& throwingText, bool withSkill)
{
    const std::optional<double> w = readNumber(weightText);
    const std::optional<double> s = readNumber(strengthText);
    const std::optional<double> t = withSkill ? readNumber(throwingText) : std::optional<double>(0);
    if (!w || !s || !t || !(*s > 0)) {
        std::abort(); // computed from something that is not a number
    }
    const double bonus = withSkill ? std::floor(*t / 6) : 0;
    const double effective = std::nearbyint(*s + bonus); // the default rounding: halves to even
    if (effective < 1 || effective > 32767 || *s * 12.5 < *w) {
        std::abort();
    }
    const double metres = *s * multiplierFor(*w / effective);
    if (!sameDistance(result.distanceText, metres) || result.damageText != damageFor(*w, *s)) {
        std::abort();
    }
}

ThrowResult throwChecked(const QString& weight, const QString& strength, const QString& throwing,
                         bool withSkill)
{
    const ThrowResult result = CalcThrow(weight, strength, throwing, withSkill);
    if (result.outcome == ThrowOutcome::Computed) {
        checkComputed(result, weight, strength, throwing, withSkill);
    } else if (!result.distanceText.isEmpty() || !result.damageText.isEmpty()) {
        std::abort();
    }
    if (result.outcome == ThrowOutcome::InvalidInput && throwRefusalMessage(result.outcome, result.faultyInput).text.isEmpty()) {
        std::abort();
    }
    return result;
}

// A number as the game master would type it: whole or with a fraction in
// steps that meet the roundings' halves.
template <class Whole> QString takeNumberText(FuzzInput& in, double scale)
{
    return writeNumber(in.take<Whole>() / scale);
}

// Two throws that differ in one number alone, with the smaller number first:
// the metres of each, when the numbers differ and both throws are computed.
template <class ThrowWith>
std::optional<std::pair<double, double>> metresBySize(const QString& a, const QString& b, ThrowWith throwWith)
{
    const double x = readNumber(a).value_or(0);
    const double y = readNumber(b).value_or(0);
    if (!(x < y) && !(y < x)) {
        return std::nullopt;
    }
    const ThrowResult smaller = throwWith(x < y ? a : b);
    const ThrowResult larger = throwWith(x < y ? b : a);
    if (smaller.outcome != ThrowOutcome::Computed || larger.outcome != ThrowOutcome::Computed) {
        return std::nullopt;
    }
    return std::pair{metresOf(smaller.distanceText), metresOf(larger.distanceText)};
}

} // namespace

// Whatever is typed, a throw is computed or refused, and a computed one is
// what the rules' table and damage bands give. For the same throwing value, a
// heavier object is never thrown farther, and a higher ST never throws it
// shorter: a higher ST can only raise the effective ST, which chooses the row
// (a lower ratio, a multiplier no smaller), and the distance is the plain ST
// times that multiplier.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::fesetround(FE_TONEAREST);
    FuzzInput in(data, size);
    const bool withSkill = (in.take<std::uint8_t>() & 1) != 0;
    const QString weight = in.takeText(64);
    const QString strength = in.takeText(64);
    const QString throwing = in.takeText(64);
    (void)throwChecked(weight, strength, throwing, withSkill);

    // Pairs of throws that differ in the weight or in the strength alone.
    const QString w1 = takeNumberText<std::int32_t>(in, 1024);
    const QString w2 = takeNumberText<std::int32_t>(in, 1024);
    const QString s1 = takeNumberText<std::int16_t>(in, 4);
    const QString s2 = takeNumberText<std::int16_t>(in, 4);
    const QString t = takeNumberText<std::int16_t>(in, 2);
    const auto withWeight = [&](const QString& w) { return throwChecked(w, s1, t, withSkill); };
    if (const auto metres = metresBySize(w1, w2, withWeight); metres && metres->second > metres->first) {
        std::abort(); // the heavier object flew farther
    }
    const auto withStrength = [&](const QString& s) { return throwChecked(w1, s, t, withSkill); };
    if (const auto metres = metresBySize(s1, s2, withStrength); metres && metres->second < metres->first) {
        std::abort(); // the stronger thrower threw shorter
    }
    return 0;
}
