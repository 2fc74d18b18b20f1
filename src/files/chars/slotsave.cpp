#include "chars/slotsave.h"

#include "chars/slotfolder.h"
#include "common/filemoves.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <bitset>
#include <vector>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace {

SaveError errorOfErrno(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return SaveError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
        return SaveError::FolderNotWritable;
    default:
        return SaveError::WriteFailed;
    }
}

// A save writes "char-save-", eight lower-case hexadecimal digits and ".tmp".
constexpr QLatin1StringView temporaryPrefix("char-save-");
constexpr QLatin1StringView temporarySuffix(".tmp");
constexpr qsizetype temporaryDigits = 8;

QString temporaryName()
{
    return temporaryPrefix
           + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), temporaryDigits, 16,
                                      QLatin1Char('0'))
           + temporarySuffix;
}

bool isTemporaryName(const QString& name)
{
    if (name.size() != temporaryPrefix.size() + temporaryDigits + temporarySuffix.size()
        || !name.startsWith(temporaryPrefix) || !name.endsWith(temporarySuffix)) {
        return false;
    }
    const QStringView digits = QStringView(name).sliced(temporaryPrefix.size(), temporaryDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// A save is done within moments; a temporary file that has not been touched
// for this long was left by a save that was killed or lost its power.
constexpr qint64 staleTemporarySeconds = 60;

// Removes what killed saves left behind: only the save's own temporary files,
// only plain files (no link, folder or pipe is ever followed or removed), and
// only those old enough that no running save can still own them.
void removeStaleTemporaries(const QString& folder)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDirIterator entries(folder, QDir::Files | QDir::NoSymLinks);
    while (entries.hasNext()) {
        entries.next();
        if (!isTemporaryName(entries.fileName())) {
            continue;
        }
        const QDateTime modified = entries.fileInfo().lastModified();
        if (modified.isValid() && modified.secsTo(now) > staleTemporarySeconds) {
            QFile::remove(entries.filePath()); // removes a name only, even should it have become a link meanwhile
        }
    }
}

// Creates a new file of an unused name in the folder, never opening one that exists.
bool createTemporary(const QString& folder, QFile& file)
{
    const QDir dir(folder);
    for (int attempt = 0; attempt < 16; ++attempt) {
        file.setFileName(dir.filePath(temporaryName()));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            return true;
        }
        const QFileInfo clash(file.fileName());
        if (!clash.exists() && !clash.isSymLink()) {
            return false; // not a clash of names: the folder refuses
        }
    }
    return false;
}

enum class Linking { Done, NameTaken, Failed };

// Gives the temporary file the slot name as one step that fails when anything
// of that name exists, so that a crash leaves either no slot file or a whole one.
Linking linkWithoutReplacing(const QString& from, const QString& to, SaveError& error)
{
    const NewName named = addNameWithoutReplacing(from, to);
    if (named.error == 0) {
        return Linking::Done;
    }
    if (named.error == EEXIST) {
        return Linking::NameTaken;
    }
    error = errorOfErrno(named.error);
    return Linking::Failed;
}

// A new name lasts through a power cut only once its folder is on disk too.
void syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
#elif defined(Q_OS_WIN)
    // A folder's handle takes FILE_FLAG_BACKUP_SEMANTICS; flushing it puts
    // the folder's entries on disk as fsync does on POSIX.
    const HANDLE handle = ::CreateFileW(QDir::toNativeSeparators(folder).toStdWString().c_str(),
                                        GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::FlushFileBuffers(handle);
        ::CloseHandle(handle);
    }
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

void SaveSteps::begin(SaveStep /*step*/, int /*slot*/) {}

SaveError SaveSteps::write(QFile& file, QByteArrayView bytes)
{
    if (!writeAll(file, bytes)) {
        return file.error() == QFileDevice::ResourceError ? SaveError::DiskFull : SaveError::WriteFailed;
    }
    return SaveError::None;
}

SaveError SaveSteps::sync(QFile& file)
{
    if (!file.flush()) {
        return file.error() == QFileDevice::ResourceError ? SaveError::DiskFull : SaveError::WriteFailed;
    }
#if defined(Q_OS_UNIX)
    if (::fsync(file.handle()) != 0) {
        return errorOfErrno(errno);
    }
#elif defined(Q_OS_WIN)
    // The file's own handle flushed, as flush() leaves the bytes in the
    // system's cache: FlushFileBuffers, the counterpart of fsync.
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle)) {
        const DWORD failure = ::GetLastError();
        return failure == ERROR_DISK_FULL || failure == ERROR_HANDLE_DISK_FULL ? SaveError::DiskFull
                                                                               : SaveError::WriteFailed;
    }
#endif
    return SaveError::None;
}

SaveResult SaveChar(const QString& folder, const CharRecord& record, SaveSteps& steps)
{
    for (std::size_t field = 0; field < record.size(); ++field) {
        switch (checkStorable(record[field])) {
        case TextProblem::None:
            break;
        case TextProblem::UnstorableCharacter:
            return {-1, SaveError::UnstorableCharacter, field};
        case TextProblem::TooLong:
            return {-1, SaveError::TextTooLong, field};
        }
    }
    std::vector<int> freeSlots;
    const std::bitset<slotCount> taken = takenSlots(folder);
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!taken[static_cast<std::size_t>(slot)]) {
            freeSlots.push_back(slot);
        }
    }
    if (freeSlots.empty()) {
        return {-1, SaveError::AllSlotsTaken};
    }
    const QByteArray bytes = *formatCharRecord(record);
    removeStaleTemporaries(folder);

    steps.begin(SaveStep::CreateTemporary, -1);
    QFile temporary;
    if (!createTemporary(folder, temporary)) {
        return {-1, SaveError::FolderNotWritable};
    }
    const auto fail = [&temporary](SaveError error) {
        temporary.close();
        QFile::remove(temporary.fileName());
        return SaveResult{-1, error};
    };
    steps.begin(SaveStep::Write, -1);
    if (const SaveError error = steps.write(temporary, bytes); error != SaveError::None) {
        return fail(error);
    }
    steps.begin(SaveStep::Sync, -1);
    if (const SaveError error = steps.sync(temporary); error != SaveError::None) {
        return fail(error);
    }
    temporary.close();
    if (temporary.error() != QFileDevice::NoError) {
        return fail(SaveError::WriteFailed);
    }

    for (const int slot : freeSlots) {
        steps.begin(SaveStep::Link, slot);
        SaveError error = SaveError::None;
        switch (linkWithoutReplacing(temporary.fileName(), SlotPath(folder, slot), error)) {
        case Linking::Done:
            steps.begin(SaveStep::RemoveTemporary, slot);
            QFile::remove(temporary.fileName()); // gone already where the name moved
            steps.begin(SaveStep::SyncFolder, slot);
            syncFolder(folder);
            return {slot, SaveError::None};
        case Linking::NameTaken:
            continue; // taken since the look, or under other letter case
        case Linking::Failed:
            return fail(error);
        }
    }
    return fail(SaveError::AllSlotsTaken);
}

SaveResult SaveChar(const QString& folder, const CharRecord& record)
{
    SaveSteps ordinary;
    return SaveChar(folder, record, ordinary);
}
