#pragma once

// Where the shooting window's controls stand: the left column of number
// boxes, button and result, and the five frames, in twips within the window.
// Inside a frame the controls stand in one column that its layout spaces by
// the frame's margins, gaps and indent, which are pixels (see ShotFrame).

#include "common/twips.h"
#include "common/windowkit.h"

#include <QFont>
#include <QMargins>

#include <array>
#include <string_view>

// The window's client area.
inline constexpr int shotWidth = 10920;
inline constexpr int shotHeight = 6480;

// A number box of the left column, by its object name, with its bold caption
// above it and its unit beside it.
struct NumberBoxPlace
{
    const char* name;
    PlacedLabel caption;
    TwipsPlace box;
    PlacedLabel unit;
};

constexpr std::string_view placeKey(const NumberBoxPlace& row)
{
    return row.name;
}

inline constexpr auto shotNumberBoxes = std::to_array<NumberBoxPlace>({
    {"txtEntfernung",
     {"Entfernung:", {120, 120, 2160, 255}, QFont::Bold},
     {120, 390, 1335, 315},
     {"m", {1530, 420, 750, 255}}},
    {"txtGroesse", {"Größe:", {120, 825, 2160, 255}, QFont::Bold}, {120, 1095, 1335, 315}, {"m", {1530, 1125, 750, 255}}},
    {"txtGeschw",
     {"Geschwindigkeit:", {120, 1530, 2160, 255}, QFont::Bold},
     {120, 1800, 1335, 315},
     {"km/h", {1530, 1830, 750, 255}}},
});

// The other controls of the left column by their object names, and the list
// of the range table, which stands hidden above the window's top edge.
inline constexpr auto shotPlaces = std::to_array<NamedPlace>({
    {"cmdOK", {120, 2280, 1335, 375}},
    {"lblModi", {120, 3240, 2160, 495}},
    {"lstTabelle", {120, -1500, 1215, 1035}},
});

// The line and the heading over the result.
inline constexpr TwipsPlace resultLine{120, 2835, 2160, 30};
inline constexpr PlacedLabel resultHeading{"Mindestwurfm-Modi", {120, 2940, 2160, 255}, QFont::Bold, Qt::AlignHCenter};

// A frame by its title, with the spacing of the column inside it. Its place is
// in twips; the margins between its border and the column, the gap around a
// line or between two parts of the column, and the indent of an indented
// option group are pixels, since they are the frame's layout's own: Qt keeps a
// layout's margins and spacings at the pixels they are given at any logical
// resolution (they grow with a device pixel ratio only), so that at 144 DPI
// without scaling the frames keep these very pixels, where a twip measure
// would grow by half.
struct ShotFrame
{
    const char* name; // the title
    TwipsPlace place;
    QMargins margins;
    int gap;
    int indent;
};

constexpr std::string_view placeKey(const ShotFrame& row)
{
    return row.name;
}

inline constexpr auto shotFrames = std::to_array<ShotFrame>({
    // The narrowest frame: "Ungewohntes Fahrzeugwaffensystem" needs every pixel.
    {"Waffe", {120, 3840, 2175, 2535}, {3, 0, 0, 4}, 4, 0},
    {"Sichtverhältnisse", {2400, 120, 2655, 3615}, {6, 2, 4, 4}, 4, 12},
    {"Feuerbereitschaft", {2400, 3840, 2655, 2535}, {6, 0, 4, 2}, 0, 0},
    {"Angreifer", {5160, 120, 2415, 6255}, {6, 2, 4, 4}, 3, 16},
    {"Ziel", {7680, 120, 3135, 6255}, {6, 2, 4, 4}, 3, 0},
});
