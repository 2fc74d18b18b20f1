#pragma once

// Giving a file a new name without ever replacing a file that has it, and
// writing all of some bytes into an open file: the two file system steps
// that the trash and the save of a slot file share. A name is taken in one
// step that fails when anything has it already, of whatever letter case on a
// file system that ignores case, so that a process killed at any moment
// leaves the file whole under its old name, its new one, or both.

#include <QByteArrayView>
#include <QString>

class QFileDevice;

// Whether a file still has its old name after it got the new one.
enum class OldName { Kept, Gone };

struct NewName
{
    int error = 0; // 0, or the system's error: EEXIST when the new name is taken
    OldName oldName = OldName::Kept;
};

// Gives the file at `from` the name `to` as well. Where the file system has
// hard links that is one, and the old name stays; on one without them it is a
// rename that refuses to replace (renameat2 with RENAME_NOREPLACE on Linux, a
// move without MOVEFILE_REPLACE_EXISTING on Windows, where FAT has no
// links), and the old name goes. Where neither exists, Qt's rename, which
// refuses to replace an existing file, and the old name goes. The system's
// errors come as the POSIX ones on every system.
NewName addNameWithoutReplacing(const QString& from, const QString& to);

// Moves the file at `from` to `to`, never replacing a file there: the new
// name as above, then the old name removed; when the old name cannot be
// removed, the new one is taken back. 0, or the system's error (EEXIST when
// `to` is taken, ENOENT when there is no file at `from`).
int moveWithoutReplacing(const QString& from, const QString& to);

// Writes all of the bytes into the open file, however many writes that takes;
// false on a failure, which the file's error() then tells.
bool writeAll(QFileDevice& file, QByteArrayView bytes);
