#pragma once

// The words of the grenade window: every message it shows, with its icon,
// its title and its text, for the outcome that calls for it.

#include "common/messagetext.h"
#include "common/numbertext.h"
#include "throw/throwcalc.h"

// A throw that CalcThrow refuses; an invalid input is named by its field.
MessageText ThrowRefusalMessage(ThrowOutcome outcome, ThrowInput faultyInput = ThrowInput::None);

// A throwing value that the hit test cannot count with.
MessageText ThrowingValueMessage(NumberProblem problem);

// Typed dice that are not all numbers.
MessageText DiceMissingMessage();
