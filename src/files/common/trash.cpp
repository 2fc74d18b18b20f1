#include "common/trash.h"

#include "common/filemoves.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <optional>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt 6.4: the toolkit's own move into the trash is not used here; it moves
// the file into the working folder when no trash can be made, and
// never returns when the trash's "info" folder cannot be written.

namespace {

// A folder of the trash: a real folder of the user's, never a link, made with
// the user's rights alone where it is missing.
bool trashFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT || ::mkdir(name.constData(), S_IRWXU) != 0 ||
            ::lstat(name.constData(), &info) != 0) {
            return false;
        }
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

struct Trash
{
    QString folder;
    // Where the trash's notes name a file from: the file system's top for a
    // trash there, empty for the home trash, whose notes give whole paths.
    QString top;
};

std::optional<dev_t> deviceOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_dev;
}

// The file system that the home trash lies on, or would lie on once made:
// that of the nearest part of its path that exists.
std::optional<dev_t> homeTrashDevice(const QString& data)
{
    for (QString path = data; !path.isEmpty(); path = QFileInfo(path).path()) {
        if (const std::optional<dev_t> device = deviceOf(path)) {
            return device;
        }
        if (path == QFileInfo(path).path()) {
            break;
        }
    }
    return std::nullopt;
}

// The trash that the trash's rules give a file in the folder, made where it
// is missing; none when its file system has none.
std::optional<Trash> trashFor(const QString& folder)
{
    const std::optional<dev_t> device = deviceOf(folder);
    if (!device) {
        return std::nullopt;
    }
    // A file on the home's file system has the home trash or none.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty() && homeTrashDevice(data) == device) {
        const QString home = QDir(data).filePath(QStringLiteral("Trash"));
        return QDir().mkpath(data) && trashFolder(home) ? std::optional<Trash>({home, QString()})
                                                        : std::nullopt;
    }
    const QString top = QStorageInfo(folder).rootPath();
    if (top.isEmpty()) {
        return std::nullopt;
    }
    const QString user = QString::number(::geteuid());
    // A shared ".Trash" that an administrator made counts only as a real,
    // sticky folder; otherwise the user's own ".Trash-$uid".
    const QString shared = QDir(top).filePath(QStringLiteral(".Trash"));
    struct stat info {};
    if (::lstat(QFile::encodeName(shared).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && (info.st_mode & S_ISVTX) != 0) {
        const QString own = QDir(shared).filePath(user);
        if (trashFolder(own)) {
            return Trash{own, top};
        }
    }
    const QString own = QDir(top).filePath(QStringLiteral(".Trash-") + user);
    return trashFolder(own) ? std::optional<Trash>({own, top}) : std::nullopt;
}

// "char3.dat", then "char3.2.dat", "char3.3.dat" and so on.
QString trashName(const QString& fileName, int number)
{
    if (number == 1) {
        return fileName;
    }
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) + QStringLiteral(".%1").arg(number) + fileName.mid(dot)
                   : fileName + QStringLiteral(".%1").arg(number);
}

// As many names as a file manager would ever need for one file name.
constexpr int maxTrashNames = 1000;

} // namespace

TrashOutcome moveToTrash(const QString& path)
{
    const QFileInfo file(path);
    const std::optional<Trash> trash = trashFor(file.absolutePath());
    if (!trash) {
        return TrashOutcome::NoTrash;
    }
    const QDir folder(trash->folder);
    const QString files = folder.filePath(QStringLiteral("files"));
    const QString infos = folder.filePath(QStringLiteral("info"));
    if (!trashFolder(files) || !trashFolder(infos)) {
        return TrashOutcome::Failed;
    }
    const QString original = file.absoluteFilePath();
    const QString named = trash->top.isEmpty() ? original : QDir(trash->top).relativeFilePath(original);
    const QByteArray note =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(named, "/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() + "\n";
    for (int number = 1; number <= maxTrashNames; ++number) {
        const QString name = trashName(file.fileName(), number);
        // The note comes first and claims the name, so that two deletions at
        // once never take the same one.
        const QByteArray notePath =
            QFile::encodeName(QDir(infos).filePath(name + QStringLiteral(".trashinfo")));
        const int handle =
            ::open(notePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (handle < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return TrashOutcome::Failed;
        }
        QFile noteFile;
        const bool noted = noteFile.open(handle, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                         QFileDevice::DontCloseHandle)
                           && writeAll(noteFile, note);
        noteFile.close();
        if (::close(handle) != 0 || !noted) {
            ::unlink(notePath.constData());
            return TrashOutcome::Failed;
        }
        const int failure = moveWithoutReplacing(original, QDir(files).filePath(name));
        if (failure == 0) {
            return TrashOutcome::Trashed;
        }
        ::unlink(notePath.constData());
        if (failure == EEXIST) {
            continue; // a file without its note holds the name
        }
        // Another mount of the same file system cannot take the file.
        return failure == EXDEV ? TrashOutcome::NoTrash : TrashOutcome::Failed;
    }
    return TrashOutcome::Failed;
}

#elif !defined(Q_OS_WIN)

TrashOutcome moveToTrash(const QString& path)
{
    // A drive without a recycle bin refuses the move.
    return QFile::moveToTrash(path) ? TrashOutcome::Trashed : TrashOutcome::NoTrash;
}

#endif
