#include "throw/scatter.h"

#include "common/numbertext.h"
#include "common/randomsource.h"
#include "throw/scatterdirections.h"

QString ScatterMarkName(int direction)
{
    if (direction < 0 || direction >= static_cast<int>(scatterDirections.size())) {
        return {};
    }
    return QString::fromUtf8(scatterDirections[static_cast<std::size_t>(direction)].name);
}

ScatterResult ScatterRoll(int sum, double throwingValue, RandomSource& source)
{
    ScatterResult result;
    const double value = Int(throwingValue);
    if (value >= sum) {
        result.hit = true;
        result.marginText = QStringLiteral("--m");
        result.spokenText = ScatterMarkName(0);
        return result;
    }
    source.ReseedFromClock();
    result.direction = DieFromDraw(source.Draw()); // six directions, like a die
    const QString metres = WriteNumber(sum - value);
    result.marginText = metres + QLatin1Char('m');
    result.spokenText =
        QStringLiteral("Abweichung %1 m, Richtung %2").arg(metres, ScatterMarkName(result.direction));
    return result;
}
