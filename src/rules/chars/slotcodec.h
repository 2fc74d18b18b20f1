#pragma once

// A character in the bytes of its slot file: its 24 texts as nine lines of
// quoted, comma-separated fields in Windows-1252, every line ended by
// carriage return and line feed. Formatting and parsing work on bytes alone;
// the folder's files are read and written elsewhere (slotfolder.h,
// slotsave.h).

#include "chars/charfields.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <numeric>
#include <optional>

// How much of a file reading looks at: more than any saved record needs.
inline constexpr qsizetype maxSlotFileBytes = qsizetype{128} * 1024;

// The 24 texts of one character, exactly as the sheet's boxes hold them.
using CharRecord = std::array<QString, charFieldCount>;

// How many fields each of the nine lines holds.
inline constexpr std::array<std::size_t, 9> fieldsPerLine{1, 4, 2, 2, 3, 5, 1, 1, 5};
static_assert(std::accumulate(fieldsPerLine.begin(), fieldsPerLine.end(), std::size_t{0}) == charFieldCount);

// A double quote would end its field early and a line break would split the
// line, so neither can be stored, nor a character that Windows-1252 lacks or
// leaves unassigned.
bool isStorableCharacter(QChar character);

enum class TextProblem { None, UnstorableCharacter, TooLong };
TextProblem checkStorable(const QString& text);

// The bytes of a slot file; none when a text cannot be stored.
std::optional<QByteArray> formatCharRecord(const CharRecord& record);

// The record that a field-by-field reader finds in the bytes, whatever they
// are: blanks and tabs before a field are skipped; a quoted field ends at the
// next quote and whatever follows it up to the next comma or line end is
// passed over; an unquoted field runs to the next comma or line end; a line
// end (CR LF, CR or LF) separates fields like a comma. Only the first
// maxSlotFileBytes bytes are looked at, each text is cut at maxFieldLength,
// nothing after the 24th field is read, and missing fields are empty.
CharRecord parseCharRecord(QByteArrayView bytes);

// The first field of the bytes, read as parseCharRecord reads it.
QString parseCharName(QByteArrayView bytes);
