#pragma once

// The ten slots of a folder: the name of each slot's file, which slots are
// taken, the listing of the saved characters by name, and reading and
// deleting a slot's file. Every operation takes the folder, opens at most one
// file and closes it again.

#include "chars/slotcodec.h"

#include <QString>
#include <QStringView>

#include <bitset>
#include <optional>
#include <vector>

inline constexpr int slotCount = 10;

// "char3.dat" for slot 3.
QString slotFileName(int slot);

// The slot whose file carries the name, letter for letter: 3 for
// "char3.dat"; none for any other name.
std::optional<int> slotOfFileName(QStringView name);

// The folder, a separator and the slot file name, in the system's own notation.
QString SlotPath(const QString& folder, int slot);

// The slot whose path in the folder is the given one, as SlotPath writes it;
// none for any other path.
std::optional<int> slotOfPath(const QString& folder, const QString& path);

// The slots whose file the folder holds, from one listing of the folder: it
// gives each name as it is stored, where a lookup by path would also find
// "CHAR3.DAT" on a file system that ignores letter case.
std::bitset<slotCount> takenSlots(const QString& folder);

// Whether the folder holds a plain file whose name, as the file system reports
// it, is the slot file name letter for letter.
bool SlotTaken(const QString& folder, int slot);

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

// Whether the path names a plain file, also through a link: the only thing a
// slot holds, readable or not.
bool isPlainFile(const QString& path);

// Moves the file into the trash of its file system, or removes it where that
// has none, and removes a link; true when no file is left at the path, also
// when there was none. A folder, a pipe or a device under the slot name is
// left alone.
bool DeleteChar(const QString& path);
