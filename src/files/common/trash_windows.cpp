#include "common/trash.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <string>

#include <windows.h>
#include <shellapi.h>

// Qt 6.4: QFile::moveToTrash goes through IFileOperation::DeleteItem, which
// Wine does not carry out; the shell's own SHFileOperationW moves a file into
// the Recycle Bin on Windows and under Wine alike.

namespace {

// The number of items in the Recycle Bin of the drive that holds the path;
// none when the drive has no Recycle Bin, as a network share or a CD has none.
std::optional<long long> itemsInRecycleBin(const std::wstring& path)
{
    SHQUERYRBINFO info{};
    info.cbSize = sizeof(info);
    if (FAILED(::SHQueryRecycleBinW(path.c_str(), &info))) {
        return std::nullopt;
    }
    return info.i64NumItems;
}

} // namespace

TrashOutcome moveToTrash(const QString& path)
{
    const QFileInfo file(path);
    const std::wstring native = QDir::toNativeSeparators(file.absoluteFilePath()).toStdWString();
    const std::optional<long long> before = itemsInRecycleBin(native);
    if (!before) {
        return TrashOutcome::NoTrash;
    }
    // The shell takes a list of paths, each ended by a NUL and the list by
    // one more: the string's own and the one added here.
    const std::wstring list = native + L'\0';
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    // Into the bin, with no question, no progress and no message of the
    // shell's own: the sheet has asked already and tells what went wrong.
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    const bool done = ::SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
    if (QFileInfo::exists(file.absoluteFilePath())) {
        return TrashOutcome::Failed; // the shell refused, or stopped before the file
    }
    if (!done) {
        return TrashOutcome::NoTrash; // removed outright, then the shell stopped
    }
    // The shell removes a file that its bin cannot take, one too large for
    // it, without a word; then the bin holds no more than before, and the
    // file is gone as on a drive without one.
    const std::optional<long long> after = itemsInRecycleBin(native);
    return after && *after > *before ? TrashOutcome::Trashed : TrashOutcome::NoTrash;
}
