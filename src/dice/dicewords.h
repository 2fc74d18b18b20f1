#pragma once

// The words of the dice window: the warning of each critical failure.

#include "common/messagetext.h"
#include "dice/threedice.h"

#include <optional>

// A critical failure's warning, with the stop icon; none for any other sum.
std::optional<MessageText> CriticalFailureWarning(CriticalFailure failure);
