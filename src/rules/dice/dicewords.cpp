/*
 * Supplies the German texts for a roll: the warning of a critical failure, chosen by its enum
 * value, and the sentence that reads a roll aloud.
 */
#include "dice/dicewords.h"

std::optional<MessageText> criticalFailureWarning(CriticalFailure failure)
{
    switch (failure) {
    case CriticalFailure::Eighteen:
        return MessageText{MessageIcon::Critical, QStringLiteral("WURFERGEBNIS: 18 !!!"),
                           QStringLiteral("KRITISCHER FEHLER!!!\r\nDieser Wurf ging TOTAL daneben!\r\n\r\n"
                                          "... und möge Gott mit dir sein...")};
    case CriticalFailure::Seventeen:
        return MessageText{MessageIcon::Critical, QStringLiteral("Wurfergebnis: 17"),
                           QStringLiteral("Kritischer Fehler! Der Wurf ging daneben!")};
    case CriticalFailure::None:
        break;
    }
    return std::nullopt;
}

QString spokenRoll(const std::array<QString, 3>& diceTexts, const QString& sumText)
{
    // One call fills all four places in a single pass, so a "%4" inside a die's text would not be
    // replaced in turn.
    return QStringLiteral("%1, %2 und %3, Summe %4").arg(diceTexts[0], diceTexts[1], diceTexts[2], sumText);
}
