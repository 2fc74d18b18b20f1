/*
 * Decides whether a throw hits and words the outcome for eye and ear. ScatterRoll weighs the dice
 * sum against the throwing value and fills one result; SpokenThrow then sets that result's spoken
 * text behind distance, damage and sum.
 */
#include "throw/scatter.h"

#include "common/numbertext.h"
#include "common/randomsource.h"

#include <array>

namespace {

constexpr std::array<const char*, 7> markNames = {
    "Treffer", "oben", "oben rechts", "unten rechts", "unten", "unten links", "oben links",
};

} // namespace

QString ScatterMarkName(int direction)
{
    if (direction < 0 || direction >= static_cast<int>(markNames.size())) {
        return {};
    }
    return QString::fromUtf8(markNames[static_cast<std::size_t>(direction)]);
}

ScatterResult ScatterRoll(int sum, double throwingValue, RandomSource& source)
{
    ScatterResult result;
    const double value = Int(throwingValue);
    // A sum equal to the value still hits: 12 against 12 gives "--m", 13 against 12 gives "1m". A
    // hit returns before the source is reseeded or drawn from, so it leaves the source as it was.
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

QString SpokenThrow(const QString& distanceText, const QString& damageText, int sum,
                    const ScatterResult& scatter)
{
    return QStringLiteral("Wurfweite %1 m, Schaden %2, gewürfelt %3, %4")
        .arg(distanceText.isEmpty() ? QStringLiteral("0") : distanceText, damageText, QString::number(sum),
             scatter.spokenText);
}
