#pragma once

// The throwing subsystem: CalcThrow turns the weight of an object and the
// thrower's strength, and with a real throwing skill ("FW") its bonus, into
// the greatest throw distance and the damage the object does, or refuses
// the input, and says which input it refuses. The scatter of a grenade
// that misses is scatter.h's, the throwing value's point-target rule
// throwingvalue.h's; the words of every refusal are throwwords.h's.

#include <QString>

enum class ThrowOutcome {
    Computed,
    WeightMissing, // the weight box is empty or holds "0"
    TooHeavy,      // more than 12.5 times the strength
    InvalidInput,  // see faultyInput
};

// The input that an invalid-input refusal blames.
enum class ThrowInput {
    None,
    Weight,            // not a number, or below 0
    Strength,          // not a number, not above 0, or no strength from 1 to 32767 after rounding
    Throwing,          // with FW: not a number
    EffectiveStrength, // with FW: the strength would do, but its bonus takes it out of 1 to 32767
};

struct ThrowResult
{
    ThrowOutcome outcome = ThrowOutcome::Computed;
    ThrowInput faultyInput = ThrowInput::None;
    QString distanceText; // whole metres, "1.400"; empty when it rounds to 0
    QString damageText;   // "Stoß -2 pro W", "Stoß -1 pro W", "Stoß", "Stoß +1 pro W", "N/A"
};

// The texts are as typed, with the decimal comma. The throwing text is read
// only when withSkill (FW) is set.
ThrowResult CalcThrow(const QString& weightText, const QString& strengthText, const QString& throwingText,
                      bool withSkill);

// The multiplier of the first row whose limit is at least the ratio; a ratio
// above the last limit takes the last row, the heaviest the table knows.
double throwMultiplier(double ratio);

// Metres rounded to whole ones, halves away from zero, with a full stop
// between groups of three digits ("1.400"); empty when that gives 0.
QString throwDistanceText(double metres);
