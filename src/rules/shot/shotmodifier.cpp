/*
 * Adds up the modifiers of one ranged attack. CalcShot walks a fixed table of rules, each a small
 * function that reads the input and returns its own share, and keeps every share beside the sum so
 * that shotExplanation can list them. Lighting is built in stages: the function of the chosen
 * vision aid changes the value first, then the weather lowers it. No state is kept here between
 * calls.
 */
#include "shot/shotmodifier.h"

#include "shot/shottables.h"

#include <QStringView>

#include <algorithm>

namespace {

// The window's groups always deliver an index in range; anything else counts
// as the nearest valid option, so the total keeps its bounds.
template <std::size_t N, class Row>
const Row& row(const std::array<Row, N>& table, int index)
{
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

Modifier roundedLighting(double value)
{
    return static_cast<Modifier>(roundHalfEven(value));
}

Modifier checked(bool isChecked, const CheckedModifier& box)
{
    return isChecked ? box.modifier : Modifier{0};
}

// Speed in km/h becomes metres per second and is added to the distance as if
// it were metres: the rules' single table serves both.
Modifier sizeAgainstRange(const ShotInput& input)
{
    // 36 km/h is 10 m/s, so at a distance of 10 m it counts as 20; a target of 2 m then gives 15 -
    // 21 = -6.
    const double rangeAndSpeed = input.speed / 3600 * 1000 + input.distance;
    return static_cast<Modifier>(RangeIndex(input.size) - RangeIndex(rangeAndSpeed));
}

Modifier lighting(const ShotInput& input)
{
    return effectiveLighting(input.lighting, input.visionAid, input.weather);
}

Modifier aimingAid(const ShotInput& input)
{
    return row(aimingAids, input.aimingAid).modifier;
}

Modifier braced(const ShotInput& input)
{
    return checked(input.braced, bracedCheck);
}

Modifier ownMovement(const ShotInput& input)
{
    // Running (2 steps) with a bow (-6 a step) gives -12; with 0 steps the kind of weapon does not
    // matter.
    return static_cast<Modifier>(row(ownMovements, input.ownMovement).steps
                                 * row(weaponKinds, input.weaponKind).modifier);
}

Modifier offHand(const ShotInput& input)
{
    return checked(input.offHand, offHandCheck);
}

Modifier popUpAttack(const ShotInput& input)
{
    return checked(input.popUpAttack, popUpAttackCheck);
}

Modifier opportunityFireWatched(const ShotInput& input)
{
    return row(opportunityFire, input.opportunityFire).modifier;
}

Modifier makingSure(const ShotInput& input)
{
    // Index 0 is no opportunity fire, so a box left checked there adds nothing.
    return checked(input.makingSure && input.opportunityFire > 0, makingSureCheck);
}

Modifier weaponCondition(const ShotInput& input)
{
    // -1 means that nothing is chosen. It is caught before row, which would clamp it to the first
    // condition.
    return input.weaponCondition < 0 ? Modifier{0} : row(weaponConditions, input.weaponCondition).modifier;
}

Modifier familiarityWithWeapon(const ShotInput& input)
{
    return row(familiarity, input.familiarity).modifier;
}

Modifier targetMovement(const ShotInput& input)
{
    return row(targetMovements, input.targetMovement).modifier;
}

// A row added to the table below needs shotRuleCount raised with it. A count higher than the
// number of rows leaves an entry with a null function, which CalcShot would call.
struct ShotRule
{
    const char16_t* label;
    Modifier (*contribution)(const ShotInput& input);
};

// The rules in the order they apply, each with the words of its line in the
// explanation.
constexpr std::array<ShotRule, shotRuleCount> shotRules = {{
    {u"Größe gegen Entfernung und Geschwindigkeit", &sizeAgainstRange},
    {u"Beleuchtung mit Sichthilfe und Wetter", &lighting},
    {u"Zielhilfe", &aimingAid},
    {u"Abgestützt", &braced},
    {u"Eigene Bewegung", &ownMovement},
    {u"Falsche Hand", &offHand},
    {u"Angriff aus der Deckung", &popUpAttack},
    {u"Feuerbereitschaft", &opportunityFireWatched},
    {u"Des Ziels vergewissert", &makingSure},
    {u"Zustand der Waffe", &weaponCondition},
    {u"Vertrautheit mit der Waffe", &familiarityWithWeapon},
    {u"Bewegung des Ziels", &targetMovement},
}};

} // namespace

Modifier withoutVisionAid(Modifier lighting)
{
    return lighting;
}

// Residual light amplification needs some light and does nothing in bright light.
Modifier withResidualLightAmplifier(Modifier lighting)
{
    const double l = lighting;
    if (lighting >= -3 && lighting <= -1) {
        return 0;
    }
    if (lighting >= -6 && lighting <= -4) {
        // This band loses half its darkness and the next a quarter: -6 becomes -3 and -8 becomes
        // -6, while -10 passes through unchanged.
        return roundedLighting(l - l / 2);
    }
    if (lighting >= -9 && lighting <= -7) {
        return roundedLighting(l - l / 4);
    }
    return lighting;
}

// Infrared costs a point in good light but sees in the dark.
Modifier withInfraredVision(Modifier lighting)
{
    const double l = lighting;
    // The break-even point is -2, which stays -2: 0 falls to -1, and -8 rises to -5.
    return lighting == -10 ? Modifier{-6} : roundedLighting(l - 1 - l / 2);
}

Modifier withUltrasoundVision(Modifier lighting)
{
    const double l = lighting;
    return roundedLighting(l - l / 2);
}

int RangeIndex(double value)
{
    int position = 0;
    for (std::size_t i = 0; i < rangeTable.size(); ++i) {
        // The comparison is strict and a later match overwrites an earlier one, which relies on
        // the ascending table: 2 stops at the entry 1.5 (position 13) and yields 15, while 2.1
        // yields 16.
        if (rangeTable[i] < value) {
            position = static_cast<int>(i);
        }
    }
    return position + 2;
}

Modifier effectiveLighting(int lighting, int visionAid, int weather)
{
    const auto start = static_cast<Modifier>(std::clamp(lighting, -10, 0));
    // The aid must come before the weather: -8 with ultrasound becomes -4, and dense rain then
    // makes it -8. In the other order the aid would halve the rain's share as well.
    const Modifier aided = row(visionAids, visionAid).lightingWith(start);
    return static_cast<Modifier>(std::max(aided + row(weathers, weather).modifier, -10));
}

ShotResult CalcShot(const ShotInput& input)
{
    ShotResult result;
    int total = 0;
    for (std::size_t i = 0; i < shotRules.size(); ++i) {
        const Modifier value = shotRules[i].contribution(input);
        // The label is copied as a pointer; it outlives the result because it points to a string
        // literal.
        result.contributions[i] = {shotRules[i].label, value};
        total += value;
    }
    result.total = static_cast<Modifier>(total);
    result.text = shotModifierText(result.total);
    return result;
}

QString shotModifierText(Modifier total)
{
    const QString digits = QString::number(total);
    return total > 0 ? QLatin1Char('+') + digits : digits;
}

QString shotExplanation(const ShotResult& result)
{
    QString text;
    text.reserve(200);
    for (const ShotContribution& contribution : result.contributions) {
        // For a default ShotInput just the size line, with -4, stands above the total.
        if (contribution.value != 0) {
            text.append(QStringView(contribution.label))
                .append(u": ")
                .append(shotModifierText(contribution.value))
                .append(u'\n');
        }
    }
    text.append(u"Gesamt: ").append(result.text);
    return text;
}

QString spokenShotResult(const ShotResult& result)
{
    return QStringLiteral("Gesamtmodifikator ") + result.text;
}
