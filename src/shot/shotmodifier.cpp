/*
 * Adds up the modifier of a ranged attack from twelve separate contributions and words it for the
 * window. CalcShot fills the contributions from table rows, flags and the small rule functions
 * above it, then stores the sum and its signed text. ShotExplanation and SpokenShotResult only
 * read such a finished result, so CalcShot has to run first. No state is kept between calls.
 */
#include "shot/shotmodifier.h"

#include "shot/shottables.h"


#include <algorithm>

namespace {

// The window's groups always deliver an index in range; anything else counts
// as the nearest valid option, so the total keeps its bounds.
template <std::size_t N, class Row>
const Row& row(const std::array<Row, N>& table, int index)
{
    // The clamp comes before the cast to size_t, because a negative index would otherwise turn
    // into a huge one. For a table of 4 rows, -1 gives row 0 and 9 gives row 3.
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

Modifier roundedLighting(double value)
{
    return static_cast<Modifier>(RoundHalfEven(value));
}

// Each aid works on the lighting before the weather. Halves go to the even neighbour: with aid 3,
// -5 becomes -2.5 and then -2, while -3 becomes -1.5 and also ends at -2.
Modifier afterVisionAid(Modifier lighting, int visionAid)
{
    const double l = lighting;
    switch (std::clamp(visionAid, 0, 3)) {
    case 1: // Restlichtverstärkung needs some light and does nothing in bright light
        if (lighting >= -3 && lighting <= -1) {
            return 0;
        }
        // The range -4 to -6 is halved and -7 to -9 loses a quarter: -6 becomes -3, -8 becomes -6.
        // Both 0 and -10 match no range and come back unchanged.
        if (lighting >= -6 && lighting <= -4) {
            return roundedLighting(l - l / 2);
        }
        if (lighting >= -9 && lighting <= -7) {
            return roundedLighting(l - l / 4);
        }
        return lighting;
    case 2: // Infrarotsicht costs a point in good light but sees in the dark
        // The formula takes one point and gives back half of the darkness: 0 becomes -1, -2 stays
        // -2 and -8 becomes -5.
        return lighting == -10 ? Modifier{-6} : roundedLighting(l - 1 - l / 2);
    case 3:
        return roundedLighting(l - l / 2);
    default:
        return lighting;
    }
}

// Every branch stops at -10, the darkest value. The limits are where the subtraction would pass
// it: under weather 3, -6 still gives exactly -10, and -7 would give -11.
Modifier afterWeather(Modifier lighting, int weather)
{
    switch (std::clamp(weather, 0, 3)) {
    case 1:
        return lighting == -10 ? lighting : static_cast<Modifier>(lighting - 1);
    case 2:
        return lighting <= -9 ? Modifier{-10} : static_cast<Modifier>(lighting - 2);
    case 3:
        return lighting <= -7 ? Modifier{-10} : static_cast<Modifier>(lighting - 4);
    default:
        return lighting;
    }
}

Modifier ownMovementPenalty(int ownMovement, int weaponKind)
{
    const int steps = std::clamp(ownMovement, 0, 2);
    const int weapon = std::clamp(weaponKind, 0, 2);
    // The firearm needs its own case, since its index 0 would wipe out the product. Two steps cost
    // it -2, but cost weapon index 2 -3 * 2 * 2 = -12.
    return static_cast<Modifier>(weapon == 0 ? -steps : -3 * steps * weapon);
}

} // namespace

int RangeIndex(double value)
{
    int position = 0;
    // The loop ends on the last step strictly below the value, which relies on the ascending
    // table. A value equal to a step therefore counts with the step before it: 2 stops at 1.5,
    // position 13, and gives 15. Values up to the second step all give 2.
    for (std::size_t i = 0; i < rangeTable.size(); ++i) {
        if (rangeTable[i] < value) {
            position = static_cast<int>(i);
        }
    }
    return position + 2;
}

Modifier EffectiveLighting(int lighting, int visionAid, int weather)
{
    const auto start = static_cast<Modifier>(std::clamp(lighting, -10, 0));
    // The order matters: lighting -6 with aid 3 and weather 2 goes to -3 and then -5, whereas
    // weather first would give -8 and then -4.
    return afterWeather(afterVisionAid(start, visionAid), weather);
}

ShotResult CalcShot(const ShotInput& input)
{
    ShotResult result;
    ShotContributions& c = result.contributions;

    // Speed in km/h becomes metres per second and is added to the distance as
    // if it were metres: the rules' single table serves both.
    const double rangeAndSpeed = input.speed / 3600 * 1000 + input.distance;
    // The constant in RangeIndex cancels out here. A target of size 2 at 20 m gives 15 - 21 = -6;
    // at 36 km/h, 10 is added to the distance, and 15 - 22 = -7.
    c.sizeAndRange = static_cast<Modifier>(RangeIndex(input.size) - RangeIndex(rangeAndSpeed));
    c.lighting = EffectiveLighting(input.lighting, input.visionAid, input.weather);
    c.aimingAid = row(aimingAids, input.aimingAid).modifier;
    c.braced = input.braced ? Modifier{1} : Modifier{0};
    c.ownMovement = ownMovementPenalty(input.ownMovement, input.weaponKind);
    c.offHand = input.offHand ? Modifier{-4} : Modifier{0};
    c.popUpAttack = input.popUpAttack ? Modifier{-6} : Modifier{0};
    c.opportunityFire = row(opportunityFire, input.opportunityFire).modifier;
    // Making sure of the target only matters under opportunity fire.
    c.makingSure = input.makingSure && input.opportunityFire > 0 ? Modifier{-2} : Modifier{0};
    c.weaponCondition = input.weaponCondition < 0 ? Modifier{0}
                                                  : row(weaponConditions, input.weaponCondition).modifier;
    c.familiarity = row(familiarity, input.familiarity).modifier;
    c.targetMovement = row(targetMovements, input.targetMovement).modifier;

    const int total = c.sizeAndRange + c.lighting + c.aimingAid + c.braced + c.ownMovement + c.offHand
                      + c.popUpAttack + c.opportunityFire + c.makingSure + c.weaponCondition
                      + c.familiarity + c.targetMovement;
    // With the tables as they stand the total lies between -102 and 46, so the narrowing cast
    // loses nothing.
    result.total = static_cast<Modifier>(total);
    result.text = ShotModifierText(result.total);
    return result;
}

QString ShotModifierText(Modifier total)
{
    const QString digits = QString::number(total);
    // Only a positive total needs a sign added; a negative one brings its own, and 0 stays "0".
    return total > 0 ? QLatin1Char('+') + digits : digits;
}

QString ShotExplanation(const ShotResult& result)
{
    // Built on every recompute, so the labels are ready-made UTF-16.
    const ShotContributions& c = result.contributions;
    const std::pair<QString, Modifier> lines[] = {
        {QStringLiteral("Größe gegen Entfernung und Geschwindigkeit: "), c.sizeAndRange},
        {QStringLiteral("Beleuchtung mit Sichthilfe und Wetter: "), c.lighting},
        {QStringLiteral("Zielhilfe: "), c.aimingAid},
        {QStringLiteral("Abgestützt: "), c.braced},
        {QStringLiteral("Eigene Bewegung: "), c.ownMovement},
        {QStringLiteral("Falsche Hand: "), c.offHand},
        {QStringLiteral("Angriff aus der Deckung: "), c.popUpAttack},
        {QStringLiteral("Feuerbereitschaft: "), c.opportunityFire},
        {QStringLiteral("Des Ziels vergewissert: "), c.makingSure},
        {QStringLiteral("Zustand der Waffe: "), c.weaponCondition},
        {QStringLiteral("Vertrautheit mit der Waffe: "), c.familiarity},
        {QStringLiteral("Bewegung des Ziels: "), c.targetMovement},
    };
    QString text;
    text.reserve(200);
    for (const auto& [label, value] : lines) {
        // Contributions of 0 are left out, so an unmodified shot shows the closing total alone.
        if (value != 0) {
            text.append(label).append(ShotModifierText(value)).append(u'\n');
        }
    }
    text.append(QStringLiteral("Gesamt: ")).append(result.text);
    return text;
}

QString SpokenShotResult(const ShotResult& result)
{
    return QStringLiteral("Gesamtmodifikator ") + result.text;
}
