#pragma once

// The words of the dice window: the warning of each critical failure, and
// a roll as a screen reader says it.

#include "common/messagetext.h"
#include "dice/threedice.h"

#include <QString>

#include <array>
#include <optional>

// A critical failure's warning, with the stop icon; none for any other sum.
std::optional<MessageText> criticalFailureWarning(CriticalFailure failure);

// A roll as a screen reader says it: "6, 5 und 6, Summe 17".
QString spokenRoll(const std::array<QString, 3>& diceTexts, const QString& sumText);
