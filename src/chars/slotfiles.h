#pragma once

// Ten slot files, char0.dat to char9.dat in the program's folder, keep one
// character each: its 24 texts as nine lines of quoted, comma-separated fields
// in Windows-1252, every line ended by carriage return and line feed. A slot
// file is only ever created whole or deleted, never written over: a save goes
// to the lowest free slot through a temporary file in the same folder that is
// then given the slot name in a way that fails rather than replace anything.
// Every operation takes the folder, opens at most one file and closes it again.

#include "chars/charfields.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <numeric>
#include <optional>
#include <vector>

class QFile;

inline constexpr int slotCount = 10;

// How much of a file reading looks at: more than any saved record needs.
inline constexpr qsizetype maxSlotFileBytes = qsizetype{128} * 1024;

// The 24 texts of one character, exactly as the sheet's boxes hold them.
using CharRecord = std::array<QString, charFieldCount>;

// How many fields each of the nine lines holds.
inline constexpr std::array<std::size_t, 9> fieldsPerLine{1, 4, 2, 2, 3, 5, 1, 1, 5};
static_assert(std::accumulate(fieldsPerLine.begin(), fieldsPerLine.end(), std::size_t{0}) == charFieldCount);

// "char3.dat" for slot 3.
QString SlotFileName(int slot);

// The folder, a separator and the slot file name, in the system's own notation.
QString SlotPath(const QString& folder, int slot);

// The slot whose path in the folder is the given one, as SlotPath writes it;
// none for any other path.
std::optional<int> SlotOfPath(const QString& folder, const QString& path);

// Whether the folder holds a plain file whose name, as the file system reports
// it, is the slot file name letter for letter.
bool SlotTaken(const QString& folder, int slot);

// A double quote would end its field early and a line break would split the
// line, so neither can be stored, nor a character that Windows-1252 lacks or
// leaves unassigned.
bool IsStorableCharacter(QChar character);

enum class TextProblem { None, UnstorableCharacter, TooLong };
TextProblem CheckStorable(const QString& text);

// The bytes of a slot file; none when a text cannot be stored.
std::optional<QByteArray> FormatCharRecord(const CharRecord& record);

// The record that a field-by-field reader finds in the bytes, whatever they
// are: blanks and tabs before a field are skipped; a quoted field ends at the
// next quote and whatever follows it up to the next comma or line end is
// passed over; an unquoted field runs to the next comma or line end; a line
// end (CR LF, CR or LF) separates fields like a comma. Only the first
// maxSlotFileBytes bytes are looked at, each text is cut at maxFieldLength,
// nothing after the 24th field is read, and missing fields are empty.
CharRecord ParseCharRecord(QByteArrayView bytes);

// The first field of the bytes, read as ParseCharRecord reads it.
QString ParseCharName(QByteArrayView bytes);

enum class ReadError { None, Missing, Unreadable };

struct CharReading
{
    ReadError error = ReadError::None;
    CharRecord record{};
};

CharReading ReadChar(const QString& path);

// The character's name; none when the file cannot be read.
std::optional<QString> ReadCharName(const QString& path);

struct ListedChar
{
    int slot = 0;
    QString path;
    QString name; // empty also when the file cannot be read
};

// Every taken slot in ascending order, with its name read afresh.
std::vector<ListedChar> ListChars(const QString& folder);

enum class SaveError {
    None,
    AllSlotsTaken,
    UnstorableCharacter,
    TextTooLong,
    FolderNotWritable,
    DiskFull,
    WriteFailed,
};

struct SaveResult
{
    int slot = -1; // the slot written, or -1
    SaveError error = SaveError::None;
    std::size_t field = 0; // for a text that cannot be stored: its position
};

// What the user is told when a save fails: why, and that the character was
// not saved. A text that cannot be stored is named by the caption of its
// field; a folder that refuses writing, by its path.
QString SaveErrorMessage(SaveError error, const QString& folder, const QString& fieldCaption);

// The steps of a save, in the order they run.
enum class SaveStep {
    CreateTemporary,
    Write,
    Sync,
    Link, // once for each free slot tried
    RemoveTemporary,
    SyncFolder,
};

// The file system work of a save. The ordinary steps write to disk; a test
// derives from it to fail a step or to end the process as a step begins, and
// so can show that no moment of a save leaves a half-written slot file.
class SaveSteps
{
public:
    SaveSteps() = default;
    SaveSteps(const SaveSteps&) = delete;
    SaveSteps& operator=(const SaveSteps&) = delete;
    virtual ~SaveSteps() = default;

    // Called as each step begins, with the slot being tried (-1 before the first).
    virtual void begin(SaveStep step, int slot);
    // Writes all of the bytes into the open temporary file.
    virtual SaveError write(QFile& file, QByteArrayView bytes);
    // Puts what was written onto the disk.
    virtual SaveError sync(QFile& file);
};

// Writes the record into the lowest free slot and gives that slot. Nothing is
// written when a text cannot be stored or every slot is taken, and on a
// failure no slot file and no temporary file is left behind. Before it
// writes, it removes the temporary files that killed saves left in the
// folder more than a minute ago, and nothing else.
SaveResult SaveChar(const QString& folder, const CharRecord& record, SaveSteps& steps);
SaveResult SaveChar(const QString& folder, const CharRecord& record);

// Whether the path names a plain file, also through a link: the only thing a
// slot holds, readable or not.
bool IsPlainFile(const QString& path);

// Moves the file into the trash of its file system, or removes it where that
// has none, and removes a link; true when no file is left at the path, also
// when there was none. A folder, a pipe or a device under the slot name is
// left alone.
bool DeleteChar(const QString& path);
