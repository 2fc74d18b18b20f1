#pragma once

// Where everything on the character sheet stands, beside the field table
// (charfields.h): each line, each caption of a group and each field's box with
// its caption, in twips within the window and in the order in which the sheet
// builds them. Every piece stands on a row as tall as a box.

#include "chars/charfields.h"

#include <Qt>

#include <array>
#include <cstddef>
#include <variant>

namespace sheetplaces_detail {
inline constexpr int margin = 120;
inline constexpr int blockTop = 780;    // the lines that frame the block of attributes and values
inline constexpr int blockBottom = 4770;
inline constexpr int halfLeft = 2520;   // where the block's right half begins
inline constexpr int innerRight = 5295; // the window's width less its margin
} // namespace sheetplaces_detail

// The window and the height of every row of boxes.
inline constexpr int sheetWidth = 5415;
inline constexpr int sheetHeight = 7245;
inline constexpr int sheetBoxHeight = 300;

// A sunken line that divides the sheet.
struct SheetLine
{
    Qt::Orientation orientation;
    int left, top, width, height;
};

// A caption over a group of boxes, with no box of its own.
struct SheetHeading
{
    const char* text; // UTF-8
    int left, top, width;
};

// How a box's caption reads before it.
enum class FieldCaption {
    Bare,      // as the field is called: the attributes and the two totals
    Colon,     // followed by a colon
    BoldRight, // bold, with a colon, against the box: the skills
    Level,     // the encumbrance option of its level, whose load limit the box shows
};

// A field's box and its caption on the same row.
struct SheetField
{
    std::size_t field;
    FieldCaption caption;
    int captionLeft, captionWidth;
    int left, top, width;
    Qt::Alignment alignment;
};

using SheetPiece = std::variant<SheetLine, SheetHeading, SheetField>;

// The captions of the encumbrance levels, lightest first.
inline constexpr std::array<const char*, 5> levelCaptions{
    "Keine (0) = 1 x ST", "Gering (1) = 2 x ST", "Mittel (2) = 3x ST",
    "Stark (3) = 6x ST",  "Extrem (4) = 10x ST",
};

inline constexpr auto sheetPieces = [] {
    using namespace sheetplaces_detail;
    using F = FieldCaption;
    constexpr Qt::Alignment centred = Qt::AlignHCenter;
    constexpr int blockHeight = blockBottom - blockTop;
    return std::to_array<SheetPiece>({
        SheetField{fieldIndex("txtName"), F::Colon, margin, 600, 720, 405, innerRight - 720, Qt::AlignLeft},

        SheetLine{Qt::Horizontal, margin, blockTop - 15, innerRight - margin, 30},
        SheetLine{Qt::Horizontal, margin, blockBottom - 15, innerRight - margin, 30},
        SheetLine{Qt::Vertical, margin - 15, blockTop, 30, blockHeight},
        SheetLine{Qt::Vertical, innerRight - 15, blockTop, 30, blockHeight},
        SheetLine{Qt::Vertical, halfLeft - 15, blockTop, 30, blockHeight},

        // The left half: attributes and basic damage, movement, active defence.
        SheetField{fieldIndex("txtST"), F::Bare, 240, 330, 570, 870, 435, centred},
        SheetField{fieldIndex("txtGE"), F::Bare, 240, 330, 570, 1200, 435, centred},
        SheetField{fieldIndex("txtIQ"), F::Bare, 240, 330, 570, 1530, 435, centred},
        SheetField{fieldIndex("txtKO"), F::Bare, 240, 330, 570, 1860, 435, centred},
        SheetHeading{"Grundschaden:", 1110, 870, 1290},
        SheetField{fieldIndex("txtSchw"), F::Colon, 1110, 555, 1665, 1200, 735, Qt::AlignRight},
        SheetField{fieldIndex("txtStoss"), F::Colon, 1110, 555, 1665, 1530, 735, Qt::AlignRight},

        SheetLine{Qt::Horizontal, margin, 2220, halfLeft - margin, 30},
        SheetHeading{"Bewegung:", 240, 2280, 2160},
        SheetField{fieldIndex("txtGrundgeschw"), F::Colon, 240, 1260, 1500, 2580, 900, centred},
        SheetField{fieldIndex("txtBW"), F::Colon, 240, 1260, 1500, 2910, 900, centred},

        SheetLine{Qt::Horizontal, margin, 3270, halfLeft - margin, 30},
        SheetHeading{"Aktive Verteidigung", 240, 3330, 2160},
        SheetField{fieldIndex("txtAusweichen"), F::Colon, 240, 1260, 1500, 3630, 900, centred},
        SheetField{fieldIndex("txtParieren"), F::Colon, 240, 1260, 1500, 3960, 900, centred},
        SheetField{fieldIndex("txtAbblocken"), F::Colon, 240, 1260, 1500, 4290, 900, centred},

        // The right half: encumbrance levels with their load limits, then the two totals.
        SheetHeading{"Belastung:", 2640, 870, 2535},
        SheetField{fieldIndex("txtBelastung(0)"), F::Level, 2640, 1950, 4635, 1200, 540, centred},
        SheetField{fieldIndex("txtBelastung(1)"), F::Level, 2640, 1950, 4635, 1530, 540, centred},
        SheetField{fieldIndex("txtBelastung(2)"), F::Level, 2640, 1950, 4635, 1860, 540, centred},
        SheetField{fieldIndex("txtBelastung(3)"), F::Level, 2640, 1950, 4635, 2190, 540, centred},
        SheetField{fieldIndex("txtBelastung(4)"), F::Level, 2640, 1950, 4635, 2520, 540, centred},

        SheetLine{Qt::Horizontal, halfLeft, 2850, innerRight - halfLeft, 30},
        SheetField{fieldIndex("txtSR"), F::Bare, 2640, 1950, 4635, 3180, 540, centred},
        SheetLine{Qt::Horizontal, halfLeft, 3810, innerRight - halfLeft, 30},
        SheetField{fieldIndex("txtPV"), F::Bare, 2640, 1950, 4635, 4140, 540, centred},

        // Below the block: the skills.
        SheetField{fieldIndex("txtSchusswaffen"), F::BoldRight, margin, 1980, 2160, 4875, 540, centred},
        SheetField{fieldIndex("txtWerfen"), F::BoldRight, margin, 1980, 2160, 5205, 540, centred},
        SheetField{fieldIndex("txtUnbewNah"), F::BoldRight, margin, 1980, 2160, 5535, 540, centred},
        SheetField{fieldIndex("txtNahkampf"), F::BoldRight, margin, 1980, 2160, 5865, 540, centred},
        SheetField{fieldIndex("txtSchild"), F::BoldRight, margin, 1980, 2160, 6195, 540, centred},
    });
}();

// The load limits stand in the record one after the other, lightest first.
inline constexpr std::size_t lightestLoadField = fieldIndex("txtBelastung(0)");
static_assert(fieldIndex("txtBelastung(4)") == lightestLoadField + levelCaptions.size() - 1);
