#pragma once

// Where the grenade window's controls stand, in twips within the window: the
// input column on the left, a vertical line, the result column on the right
// with the frame of the scatter display. Inside that frame the marks stand at
// the places of their directions (throw/scatterdirections.h).

#include "common/twips.h"
#include "common/windowkit.h"

#include <QFont>

#include <array>

// The window's client area.
inline constexpr int grenadesWidth = 4590;
inline constexpr int grenadesHeight = 4110;

// The controls by their object names, and the frame by its title.
inline constexpr auto grenadePlaces = std::to_array<NamedPlace>({
    // The input column.
    {"txtGewicht", {120, 390, 1455, 315}},
    {"txtST", {120, 1110, 1455, 315}},
    {"txtWerfen", {120, 1830, 1455, 315}},
    {"chkFW", {1695, 1860, 780, 255}},
    {"optFl", {120, 2550, 2460, 255}},
    {"optPnt", {120, 2820, 2460, 255}},
    {"cmdLinkChar", {120, 3315, 1095, 615}},
    {"cmdOK", {1320, 3315, 1095, 615}},
    // The result column.
    {"txtWeite", {2760, 390, 1215, 315}},
    {"txtSchaden", {2760, 1110, 1455, 315}},
    {" Abweichung:", {2760, 1800, 1455, 2055}},
});

// The line between the two columns.
inline constexpr TwipsPlace grenadeColumnLine{2610, 120, 60, 3870};

// The margin in the scatter frame, as wide as given and at least as tall as
// the 18-point digits of the window's font.
inline constexpr TwipsPlace grenadeMarginPlace{240, 1560, 975, 375};

// The headings over the boxes and the units beside them, found by their texts.
inline constexpr auto grenadeLabels = std::to_array<PlacedLabel>({
    {"Gewicht des Gegenstandes:", {120, 120, 2460, 255}, QFont::Bold},
    {"kg", {1635, 420, 450, 255}},
    {"Stärkewert:", {120, 840, 2460, 255}, QFont::Bold},
    {"Werfen-Fertigkeitswert:", {120, 1560, 2460, 255}, QFont::Bold},
    {"Zielbereich:", {120, 2280, 2460, 255}, QFont::Bold},
    {"Maximale Wurfweite:", {2760, 120, 1770, 255}, QFont::Bold},
    {"m", {4035, 420, 300, 255}},
    {"Schaden:", {2760, 840, 1770, 255}, QFont::Bold},
});
