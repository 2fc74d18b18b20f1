#include "common/filemoves.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <string>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifdef Q_OS_WIN

namespace {

std::wstring nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The POSIX error that the callers know for an error of the system.
int errnoOfWindowsError(DWORD error)
{
    switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    default:
        return EIO;
    }
}

// Whether the error says that the file system has no hard links, as FAT and
// some network shares have none, rather than that this link failed.
bool noHardLinks(DWORD error)
{
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_TOO_MANY_LINKS
           || error == ERROR_CALL_NOT_IMPLEMENTED;
}

} // namespace

#endif

NewName addNameWithoutReplacing(const QString& from, const QString& to)
{
#ifdef Q_OS_UNIX
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::link(source.constData(), target.constData()) == 0) {
        return {0, OldName::Kept};
    }
    int failure = errno;
#ifdef RENAME_NOREPLACE
    // File systems without hard links may still rename without replacing.
    if (failure == EPERM || failure == EOPNOTSUPP || failure == ENOSYS || failure == EMLINK) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
            return {0, OldName::Gone};
        }
        failure = errno;
    }
#endif
    return {failure, OldName::Kept};
#elif defined(Q_OS_WIN)
    // NTFS has hard links, and a new one fails when anything has the name,
    // in whatever letter case; a move without MOVEFILE_REPLACE_EXISTING
    // refuses the same, and its write-through returns once it is on disk.
    const std::wstring source = nativePath(from);
    const std::wstring target = nativePath(to);
    if (::CreateHardLinkW(target.c_str(), source.c_str(), nullptr)) {
        return {0, OldName::Kept};
    }
    DWORD failure = ::GetLastError();
    if (noHardLinks(failure)) {
        if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            return {0, OldName::Gone};
        }
        failure = ::GetLastError();
    }
    return {errnoOfWindowsError(failure), OldName::Kept};
#else
    // Elsewhere a rename refuses to replace an existing file.
    if (QFile::rename(from, to)) {
        return {0, OldName::Gone};
    }
    const QFileInfo clash(to);
    if (clash.exists() || clash.isSymLink()) {
        return {EEXIST, OldName::Kept};
    }
    return {QFileInfo::exists(from) ? EACCES : ENOENT, OldName::Kept};
#endif
}

int moveWithoutReplacing(const QString& from, const QString& to)
{
    const NewName named = addNameWithoutReplacing(from, to);
    if (named.error != 0 || named.oldName == OldName::Gone) {
        return named.error;
    }
#ifdef Q_OS_UNIX
    if (::unlink(QFile::encodeName(from).constData()) != 0) {
        const int failure = errno;
        ::unlink(QFile::encodeName(to).constData());
        return failure;
    }
#elif defined(Q_OS_WIN)
    if (!::DeleteFileW(nativePath(from).c_str())) {
        const DWORD failure = ::GetLastError();
        ::DeleteFileW(nativePath(to).c_str());
        return errnoOfWindowsError(failure);
    }
#endif
    return 0;
}

bool writeAll(QFileDevice& file, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return false;
        }
        done += written;
    }
    return true;
}
