#pragma once

// Saving a character into the lowest free slot of a folder. A slot file is
// only ever created whole, never written over: a save goes through a
// temporary file in the same folder that is then given the slot name in a
// way that fails rather than replace anything.

#include "chars/slotcodec.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>

class QFile;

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
