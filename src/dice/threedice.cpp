/*
 * Draws the dice from the caller's random source and decides from a sum's text whether it calls
 * for a warning.
 */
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

std::optional<SumWarning> SumWarningFor(const QString& sumText)
{
    const std::optional<double> whole = ReadWholePart(sumText).usable();
    // An empty optional equals no number, so unreadable text fails both comparisons and gets no
    // warning.
    if (whole == 18) {
        return warning18;
    }
    if (whole == 17) {
        return warning17;
    }
    return std::nullopt;
}

QString SpokenRoll(const std::array<QString, 3>& diceTexts, const QString& sumText)
{
    return QStringLiteral("%1, %2 und %3, Summe %4").arg(diceTexts[0], diceTexts[1], diceTexts[2], sumText);
}
