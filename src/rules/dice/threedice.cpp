/*
 * Rolls dice from the caller's source, and judges a sum by its text alone, whether or not dice of
 * this program produced it.
 */
#include "dice/threedice.h"

#include "common/numbertext.h"
#include "common/randomsource.h"

std::array<int, 3> rollThreeDice(RandomSource& source)
{
    std::array<int, 3> dice{};
    for (int& die : dice) {
        source.reseedFromClock();
        die = dieFromDraw(source.draw());
    }
    return dice;
}

CriticalFailure criticalFailureOf(const QString& sumText)
{
    const std::optional<double> whole = readWholePart(sumText).usable();
    // An empty optional equals neither number, so it ends as None.
    if (whole == 18) {
        return CriticalFailure::Eighteen;
    }
    if (whole == 17) {
        return CriticalFailure::Seventeen;
    }
    return CriticalFailure::None;
}
