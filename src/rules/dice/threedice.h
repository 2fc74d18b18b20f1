#pragma once

// The dice subsystem: frmWurf rolls three six-sided dice through
// rollThreeDice, shows them and their sum, and checks every sum written into
// its sum box against criticalFailureOf: 18 and 17 are critical failures,
// whose warnings (dicewords.h) hold whoever wrote the sum until the game
// master has closed them.
// The grenade window rolls through the same window, or writes the sum of
// dice typed into it.

#include <QString>

#include <array>

class RandomSource;

// Each die re-seeds the source from the clock first; the source keeps the dice independent even when the clock stands still.
std::array<int, 3> rollThreeDice(RandomSource& source);

// The two sums that the rules call a critical failure.
enum class CriticalFailure { None, Seventeen, Eighteen };

// The critical failure that a sum text shows: the whole part of its number
// is 18 or 17. An empty or unreadable text shows none.
CriticalFailure criticalFailureOf(const QString& sumText);
