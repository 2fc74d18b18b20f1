#include "throw/scatter.h"

#include "common/numbertext.h"
#include "common/randomsource.h"

ScatterResult ScatterRoll(int sum, double throwingValue, RandomSource& source)
{
    ScatterResult result;
    const double value = Int(throwingValue);
    if (value >= sum) {
        result.hit = true;
        result.marginText = QStringLiteral("--m");
        return result;
    }
    source.ReseedFromClock();
    result.direction = DieFromDraw(source.Draw()); // six directions, like a die
    result.marginText = WriteNumber(sum - value) + QLatin1Char('m');
    return result;
}
