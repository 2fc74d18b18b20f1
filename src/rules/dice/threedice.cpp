#include "dice/threedice.h"

#include "common/numbertext.h"
#include "common/randomsource.h"

std::array<int, 3> RollThreeDice(RandomSource& source)
{
    std::array<int, 3> dice{};
    for (int& die : dice) {
        source.ReseedFromClock();
        die = DieFromDraw(source.Draw());
    }
    return dice;
}

CriticalFailure CriticalFailureOf(const QString& sumText)
{
    const std::optional<double> whole = ReadWholePart(sumText).usable();
    if (whole == 18) {
        return CriticalFailure::Eighteen;
    }
    if (whole == 17) {
        return CriticalFailure::Seventeen;
    }
    return CriticalFailure::None;
}
