#pragma once

// The fields of a character, in the order in which a record holds them and a
// slot file keeps them. For each field the table says which box of the
// character sheet shows it, how that box is called, whether the game master
// types it or the sheet derives it, and how much may be typed into it. The
// sheet builds its boxes from here, the file layer counts its fields here, and
// whoever needs the place of one field asks fieldIndex for it by its box.

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <string_view>

// The longest text that a field may hold. Saving refuses a longer one and
// reading cuts there, so that a damaged file cannot flood the sheet.
inline constexpr qsizetype maxFieldLength = 4096;

// What may be typed into the attribute boxes and the damage resistance box; a
// longer text that a file brings is still shown whole.
inline constexpr qsizetype shortFieldLength = 2;

// Whether the game master types a field or the sheet computes it.
enum class FieldInput { Typed, Derived };

struct CharFieldInfo
{
    const char* boxName; // the object name of the sheet's box
    const char* caption; // the box's name for a screen reader and in messages, UTF-8
    FieldInput input;
    qsizetype typingLimit; // how many characters may be typed; 0 for a derived field
};

inline constexpr auto charFields = std::to_array<CharFieldInfo>({
    {"txtName", "Name", FieldInput::Typed, maxFieldLength},
    {"txtST", "ST", FieldInput::Typed, shortFieldLength},
    {"txtGE", "GE", FieldInput::Typed, shortFieldLength},
    {"txtIQ", "IQ", FieldInput::Typed, shortFieldLength},
    {"txtKO", "KO", FieldInput::Typed, shortFieldLength},
    {"txtSchw", "Schw.", FieldInput::Derived, 0},
    {"txtStoss", "Stoß", FieldInput::Derived, 0},
    {"txtGrundgeschw", "Grundgeschw.", FieldInput::Derived, 0},
    {"txtBW", "BW", FieldInput::Derived, 0},
    {"txtAusweichen", "Ausweichen", FieldInput::Derived, 0},
    {"txtParieren", "Parieren", FieldInput::Derived, 0},
    {"txtAbblocken", "Abblocken", FieldInput::Derived, 0},
    {"txtBelastung(0)", "Keine (0)", FieldInput::Derived, 0},
    {"txtBelastung(1)", "Gering (1)", FieldInput::Derived, 0},
    {"txtBelastung(2)", "Mittel (2)", FieldInput::Derived, 0},
    {"txtBelastung(3)", "Stark (3)", FieldInput::Derived, 0},
    {"txtBelastung(4)", "Extrem (4)", FieldInput::Derived, 0},
    {"txtSR", "Schadensresistenz (ges.)", FieldInput::Typed, shortFieldLength},
    {"txtPV", "Passive Verteidigung", FieldInput::Typed, maxFieldLength},
    {"txtSchusswaffen", "Schußwaffen", FieldInput::Typed, maxFieldLength},
    {"txtWerfen", "Werfen", FieldInput::Typed, maxFieldLength},
    {"txtUnbewNah", "Unbew. Nahkampf", FieldInput::Typed, maxFieldLength},
    {"txtNahkampf", "Bewaffneter Nahkampf", FieldInput::Typed, maxFieldLength},
    {"txtSchild", "Schild", FieldInput::Typed, maxFieldLength},
});

inline constexpr std::size_t charFieldCount = charFields.size();

namespace charfields_detail {
// Not constant: reaching it while fieldIndex is worked out at compile time
// stops the build.
inline std::size_t noFieldShowsThisBox()
{
    return charFieldCount;
}
} // namespace charfields_detail

// The place of the field that the named box shows, worked out while
// compiling: a name that no field carries does not compile.
consteval std::size_t fieldIndex(std::string_view boxName)
{
    for (std::size_t i = 0; i < charFields.size(); ++i) {
        if (boxName == charFields[i].boxName) {
            return i;
        }
    }
    return charfields_detail::noFieldShowsThisBox();
}
