#pragma once

// Where the dice window's controls stand: the frame that fills the window, in
// twips within the window, and every control in it, in twips within the
// frame. The top row reads die, die, die, the sign, the sum; the second row
// holds the check box and the button.

#include "common/twips.h"
#include "common/windowkit.h"

#include <array>

// The window's client area and the frame that fills it.
inline constexpr int diceWidth = 2940;
inline constexpr int diceHeight = 1155;
inline constexpr TwipsPlace diceFramePlace{0, 0, 2895, 1095};

// The controls in the frame, by their object names.
inline constexpr auto dicePlaces = std::to_array<NamedPlace>({
    {"txtDice1", {240, 360, 495, 285}},
    {"txtDice2", {840, 360, 495, 285}},
    {"txtDice3", {1440, 360, 495, 285}},
    {"txtSum", {2160, 360, 495, 285}},
    {"chkWurf", {240, 720, 1335, 255}},
    {"cmdWurf", {1800, 720, 855, 255}},
});

// The sign between the dice and the sum, as large as its text: it starts where
// the third die ends, and its two blanks keep the gap between them.
inline constexpr PlacedLabel equalsSign{"  =", {1935, 360, 0, 0}};
