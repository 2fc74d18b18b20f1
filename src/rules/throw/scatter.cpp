/*
 * Decides a throw from the dice sum and the throwing value, and puts the outcome into words. The
 * random source is touched only on a miss, so a hit uses up no draw and keeps direction 0.
 */
#include "throw/scatter.h"

#include "common/numbertext.h"
#include "common/randomsource.h"
#include "throw/scatterdirections.h"

QString scatterMarkName(int direction)
{
    if (direction < 0 || direction >= static_cast<int>(scatterDirections.size())) {
        return {};
    }
    return QString::fromUtf8(scatterDirections[static_cast<std::size_t>(direction)].name);
}

ScatterResult scatterRoll(int sum, double throwingValue, RandomSource& source)
{
    ScatterResult result;
    const double value = Int(throwingValue);
    // With a throwing value of 12,5 a sum of 12 hits, and 13 misses by 1 m.
    if (value >= sum) {
        result.hit = true;
        result.marginText = QStringLiteral("--m");
        result.spokenText = scatterMarkName(0);
        return result;
    }
    source.reseedFromClock();
    result.direction = dieFromDraw(source.draw()); // six directions, like a die
    const QString metres = writeNumber(sum - value);
    result.marginText = metres + QLatin1Char('m');
    result.spokenText =
        QStringLiteral("Abweichung %1 m, Richtung %2").arg(metres, scatterMarkName(result.direction));
    return result;
}
