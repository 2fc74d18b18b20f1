#pragma once

// The dice subsystem: frmWurf rolls three six-sided dice through
// RollThreeDice, shows them and their sum, and checks every sum written into
// its sum box against SumWarningFor: 18 and 17 are critical failures and
// hold whoever wrote the sum until the game master has closed the warning.
// The grenade window rolls through the same window, or writes the sum of
// dice typed into it.

#include <QString>

#include <array>
#include <optional>

class RandomSource;

// Each die re-seeds the source from the clock first, as the old tool did;
// the source keeps the dice independent even when the clock stands still.
std::array<int, 3> RollThreeDice(RandomSource& source);

struct SumWarning
{
    const char* title; // UTF-8
    const char* text;  // UTF-8, lines joined by carriage return and line feed
};

inline constexpr SumWarning warning18 = {
    "WURFERGEBNIS: 18 !!!",
    "KRITISCHER FEHLER!!!\r\nDieser Wurf ging TOTAL daneben!\r\n\r\n... und möge Gott mit dir sein...",
};

inline constexpr SumWarning warning17 = {
    "Wurfergebnis: 17",
    "Kritischer Fehler! Der Wurf ging daneben!",
};

// A roll as a screen reader says it: "6, 5 und 6, Summe 17".
QString SpokenRoll(const std::array<QString, 3>& diceTexts, const QString& sumText);

// The warning that a sum text calls for: the whole part of its number is 18
// or 17. An empty or unreadable text calls for none.
std::optional<SumWarning> SumWarningFor(const QString& sumText);
