#pragma once

// The words of the grenade window: every message it shows, with its icon,
// its title and its text, for the outcome that calls for it, and a whole
// throw as a screen reader hears it.

#include "common/messagetext.h"
#include "common/numbertext.h"
#include "throw/throwcalc.h"
#include "throw/scatter.h"

// A throw that CalcThrow refuses; an invalid input is named by its field.
MessageText throwRefusalMessage(ThrowOutcome outcome, ThrowInput faultyInput = ThrowInput::None);

// A throwing value that the hit test cannot count with.
MessageText throwingValueMessage(NumberProblem problem);

// Typed dice that are not all numbers.
MessageText diceMissingMessage();

// A whole throw as a screen reader says it once the dice have spoken: the
// distance and damage texts of the throw, the sum rolled and where the
// grenade lands. "Wurfweite 19 m, Schaden Stoß -1 pro W, gewürfelt 13,
// Abweichung 1 m, Richtung oben"; a distance that rounds to nothing is 0 m.
QString spokenThrow(const QString& distanceText, const QString& damageText, int sum,
                    const ScatterResult& scatter);
