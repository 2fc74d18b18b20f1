#include "throw/throwcalc.h"

#include "common/numbertext.h"
#include "throw/throwtable.h"

#include <optional>

namespace {

ThrowResult refused(ThrowOutcome outcome, ThrowInput faultyInput = ThrowInput::None)
{
    ThrowResult result;
    result.outcome = outcome;
    result.faultyInput = faultyInput;
    return result;
}

// A strength the ratio may divide by: whole, at least 1, within the 16-bit range.
bool usableStrength(double wholeValue)
{
    const std::optional<Modifier> strength = toModifier(wholeValue);
    return strength.has_value() && *strength >= 1;
}

// Each test that holds overwrites the one before, so the bands relative to
// the strength win over the kilogram bands.
QString damageText(double weight, double strength)
{
    QString text;
    if (weight < 1) {
        text = QStringLiteral("Stoß -2 pro W");
    }
    if (1 <= weight && weight < 2.5) {
        text = QStringLiteral("Stoß -1 pro W");
    }
    if (2.5 <= weight && weight < strength * 0.5) {
        text = QStringLiteral("Stoß");
    }
    if (strength * 0.5 <= weight && weight < strength * 1.5) {
        text = QStringLiteral("Stoß +1 pro W");
    }
    if (strength * 1.5 <= weight && weight < strength * 3.5) {
        text = QStringLiteral("Stoß");
    }
    if (strength * 3.5 <= weight) {
        text = QStringLiteral("N/A");
    }
    return text;
}

} // namespace

ThrowResult CalcThrow(const QString& weightText, const QString& strengthText, const QString& throwingText,
                      bool withSkill)
{
    // A comparison of texts: "0,0" and "00" pass and weigh nothing.
    if (weightText.isEmpty() || weightText == u"0") {
        return refused(ThrowOutcome::WeightMissing);
    }
    // A number too large for a double is still a number: as a weight it is
    // too heavy for anyone, as a strength or skill it leaves the range.
    const std::optional<double> weight = readBoxNumber(weightText).value;
    if (!weight || *weight < 0) {
        return refused(ThrowOutcome::InvalidInput, ThrowInput::Weight);
    }
    const std::optional<double> strength = readBoxNumber(strengthText).value;
    if (!strength) {
        return refused(ThrowOutcome::InvalidInput, ThrowInput::Strength);
    }

    // The limit takes the plain strength: skill does not lift more.
    if (*strength * 12.5 < *weight) {
        return refused(ThrowOutcome::TooHeavy);
    }

    double bonus = 0;
    if (withSkill) {
        const std::optional<double> throwing = readBoxNumber(throwingText).value;
        if (!throwing) {
            return refused(ThrowOutcome::InvalidInput, ThrowInput::Throwing);
        }
        bonus = Int(*throwing / 6);
    }

    // A strength of 0 or below throws nothing, or a negative distance, and an
    // effective strength outside 1 to 32767 leaves the ratio undefined. The
    // bonus is blamed only when the strength alone would have done.
    const double effective = roundHalfEven(*strength + bonus);
    if (!(*strength > 0)) {
        return refused(ThrowOutcome::InvalidInput, ThrowInput::Strength);
    }
    if (!usableStrength(effective)) {
        const bool strengthAloneUsable = usableStrength(roundHalfEven(*strength));
        const ThrowInput blamed =
            withSkill && strengthAloneUsable ? ThrowInput::EffectiveStrength : ThrowInput::Strength;
        return refused(ThrowOutcome::InvalidInput, blamed);
    }

    // The skill bonus only moves the row; the distance takes the plain strength.
    const double ratio = *weight / effective;
    ThrowResult result;
    result.distanceText = throwDistanceText(*strength * throwMultiplier(ratio));
    result.damageText = damageText(*weight, *strength);
    return result;
}

double throwMultiplier(double ratio)
{
    for (const ThrowRow& row : throwTable) {
        if (row.ratioLimit >= ratio) {
            return row.multiplier;
        }
    }
    // Above the last limit the weight limit still lets the object go (up to
    // 12.5 times the strength): it flies as far as the heaviest row says.
    return throwTable.back().multiplier;
}

QString throwDistanceText(double metres)
{
    const double whole = roundHalfAwayFromZero(metres);
    if (whole == 0) {
        return QString();
    }
    QString text = writeNumber(whole);
    const qsizetype firstDigit = text.startsWith(u'-') ? 1 : 0;
    for (qsizetype pos = text.size() - 3; pos > firstDigit; pos -= 3) {
        text.insert(pos, u'.');
    }
    return text;
}
