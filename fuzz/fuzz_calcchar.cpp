#include "fuzzinput.h"
#include "fuzzstacks.h"

#include "chars/charvalues.h"
#include "common/numbertext.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

bool broken(const QString& text)
{
    return text.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("inf"), Qt::CaseInsensitive);
}

// The rules' thrust and swing damage for ST 8 to 20 and the load factors of
// the five levels, written out here again on purpose so that a wrong row of
// the program's tables shows.
constexpr std::array<std::array<const char*, 2>, 13> damageFrom8 = {{
    {"1W-3", "1W-2"},
    {"1W-2", "1W-1"},
    {"1W-2", "1W"},
    {"1W-1", "1W+1"},
    {"1W-1", "1W+2"},
    {"1W", "2W-1"},
    {"1W", "2W"},
    {"1W+1", "2W+1"},
    {"1W+1", "2W+2"},
    {"1W+2", "3W-1"},
    {"1W+2", "3W"},
    {"2W-1", "3W+1"},
    {"2W-1", "3W+2"},
}};
constexpr std::array<double, 5> factors = {1, 2, 3, 6, 10};

// The average of a dice text such as "2W-1", by which two damages compare;
// none for a text that is not one.
std::optional<double> averageOf(const QString& dice)
{
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]*)W([+-][1-9][0-9]*)?$"));
    const QRegularExpressionMatch match = form.match(dice);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toInt() * 3.5 + (match.hasCaptured(2) ? match.captured(2).toInt() : 0);
}

// A shown number, or none for an empty box or "Error".
std::optional<double> shown(const QString& text)
{
    return readNumber(text);
}

struct Attributes
{
    std::array<double, 5> value{}; // ST, GE, KO, armed melee, shield

    CharValues at(int level) const
    {
        return deriveCharValues({writeNumber(value[0]), writeNumber(value[1]), writeNumber(value[2]),
                                 writeNumber(value[3]), writeNumber(value[4])},
                                level);
    }
};

// Small values, exact in every written form, give exactly what the rules say.
void checkAgainstRules(const Attributes& a, int level, const CharValues& v)
{
    const double st = std::nearbyint(a.value[0]); // halves to even
    if (std::abs(st) <= 3000) {
        if (st >= 8 && st <= 20) {
            const auto& row = damageFrom8[static_cast<std::size_t>(st - 8)];
            if (v.stoss != QLatin1String(row[0]) || v.schw != QLatin1String(row[1])) {
                std::abort();
            }
        } else if (st >= 5 && st <= 7) {
            // Left open by the rules: a "1W-" text no stronger than at ST 8.
            if (!v.stoss.startsWith(QLatin1String("1W-")) || !v.schw.startsWith(QLatin1String("1W-")) ||
                !averageOf(v.stoss) || *averageOf(v.stoss) > 0.5 || !averageOf(v.schw) ||
                *averageOf(v.schw) > 1.5) {
                std::abort();
            }
        } else if (v.stoss != QLatin1String("Error") || v.schw != QLatin1String("Error")) {
            std::abort();
        }
        for (std::size_t i = 0; i < factors.size(); ++i) {
            if (shown(v.belastung[i]) != st * factors[i]) {
                std::abort();
            }
        }
    }
    const double ge = std::floor(a.value[1]);
    const double ko = std::floor(a.value[2]);
    if (std::abs(ge) <= 1e6 && std::abs(ko) <= 1e6) {
        const double speed = (ge + ko) / 4;
        const double move = std::floor(speed) - level;
        if (shown(v.grundgeschw) != speed || shown(v.bw) != move || v.ausweichen != v.bw) {
            std::abort();
        }
    }
    for (const auto& [skill, half] :
         {std::pair{a.value[3], &v.parieren}, std::pair{a.value[4], &v.abblocken}}) {
        if (std::abs(skill) <= 1e6 && shown(*half) != std::floor(skill) / 2) {
            std::abort();
        }
    }
}

// Whether every value that both show is no smaller in the second.
bool neverSmaller(const QString& before, const QString& after)
{
    const std::optional<double> a = shown(before);
    const std::optional<double> b = shown(after);
    return !a || !b || *b >= *a;
}

bool damageNeverWeaker(const QString& before, const QString& after)
{
    const std::optional<double> a = averageOf(before);
    const std::optional<double> b = averageOf(after);
    return !a || !b || *b >= *a;
}

} // namespace

// Whatever stands in the boxes, the sheet's values are computed without a
// crash, and a readable strength always gives its five load limits. For
// numbers, the values are those of the rules' tables and formulas; a derived
// value never shrinks when its attribute grows; from level 0 to 4 the load
// limits never decrease for an ST of 0 or more; and each level lowers move
// and dodge by one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const int level = in.take<std::int8_t>();
    CharInputs inputs;
    inputs.st = in.takeText(32);
    inputs.ge = in.takeText(32);
    inputs.ko = in.takeText(32);
    inputs.nahkampf = in.takeText(32);
    inputs.schild = in.takeText(32);
    const CharValues values = deriveCharValues(inputs, level);
    for (const QString* text : {&values.stoss, &values.schw, &values.grundgeschw, &values.bw,
                                &values.ausweichen, &values.parieren, &values.abblocken}) {
        if (broken(*text)) {
            std::abort();
        }
    }
    for (const QString& limit : values.belastung) {
        if (broken(limit) || (values.st == NumberProblem::None && limit.isEmpty())) {
            std::abort();
        }
    }
    if ((values.st != NumberProblem::None) != values.stoss.isEmpty()) {
        std::abort();
    }

    // Numbers in quarters, so that the roundings meet their halves.
    Attributes base;
    for (double& value : base.value) {
        value = in.take<std::int16_t>() / 4.0;
    }
    const int chosenLevel = in.takeIndex(5);
    const CharValues at0 = base.at(0);
    const CharValues atLevel = base.at(chosenLevel);
    checkAgainstRules(base, 0, at0);
    checkAgainstRules(base, chosenLevel, atLevel);
    if (std::nearbyint(base.value[0]) >= 0) {
        for (std::size_t i = 1; i < at0.belastung.size(); ++i) {
            if (!neverSmaller(at0.belastung[i - 1], at0.belastung[i])) {
                std::abort();
            }
        }
    }
    const std::optional<double> move0 = shown(at0.bw);
    if (move0 && (shown(atLevel.bw) != *move0 - chosenLevel || atLevel.ausweichen != atLevel.bw)) {
        std::abort();
    }

    // The same sheet with one attribute grown.
    const std::size_t which = static_cast<std::size_t>(in.takeIndex(5));
    Attributes grown = base;
    grown.value[which] += in.take<std::uint16_t>() / 4.0;
    const CharValues after = grown.at(chosenLevel);
    checkAgainstRules(grown, chosenLevel, after);
    bool kept =
        damageNeverWeaker(atLevel.stoss, after.stoss) && damageNeverWeaker(atLevel.schw, after.schw) &&
        neverSmaller(atLevel.grundgeschw, after.grundgeschw) && neverSmaller(atLevel.bw, after.bw) &&
        neverSmaller(atLevel.ausweichen, after.ausweichen) &&
        neverSmaller(atLevel.parieren, after.parieren) && neverSmaller(atLevel.abblocken, after.abblocken);
    for (std::size_t i = 0; i < after.belastung.size(); ++i) {
        kept = kept && neverSmaller(atLevel.belastung[i], after.belastung[i]);
    }
    if (!kept) {
        std::abort();
    }
    return 0;
}
