/*
 * Turns a critical failure into its finished warning: 18 and 17 each have their own title and text
 * under the critical icon, while None breaks out of the switch and gives no value, so callers must
 * test the result.
 */
#include "dice/dicewords.h"

std::optional<MessageText> CriticalFailureWarning(CriticalFailure failure)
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
