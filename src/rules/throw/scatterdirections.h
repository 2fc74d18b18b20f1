#pragma once

#include <array>

// Each place a thrown grenade can end up, one row each: the aimed point
// first, then the six directions of a miss clockwise from straight up, in
// the order a die numbers them.
struct ScatterDirection
{
    const char* name; // in words, UTF-8: "Treffer", "oben rechts"
    char16_t glyph;   // the symbol its mark stands for: the dot or an arrow
    double angle;     // where its arrow points, clockwise from straight up in degrees
    // Where its mark sits in the scatter display, in twips of its frame.
    int left, top, width, height;
};

inline constexpr std::array<ScatterDirection, 7> scatterDirections = {{
    {"Treffer", u'\u25CF', 0, 660, 705, 150, 345},
    {"oben", u'\u2B06', 0, 600, 240, 285, 345},
    {"oben rechts", u'\u2B08', 45, 960, 480, 270, 345},
    {"unten rechts", u'\u2B0A', 135, 960, 840, 270, 345},
    {"unten", u'\u2B07', 180, 600, 1080, 285, 345},
    {"unten links", u'\u2B0B', 225, 240, 840, 270, 345},
    {"oben links", u'\u2B09', 315, 240, 480, 270, 345},
}};
