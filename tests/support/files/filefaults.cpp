#include "filefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString makeProgramFolder(const QString& testFolder)
{
    const QString program = QDir(testFolder).filePath(QStringLiteral("Programm"));
    const bool made = QFile::setPermissions(testFolder, readOnlyForAll | QFileDevice::WriteOwner) &&
                      QDir().mkdir(program) && QFile::setPermissions(program, writableForAll);
    return made ? program : QString();
}

bool ageEntry(const QString& path, int seconds)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        return false;
    }
    const timespec then{info.st_mtim.tv_sec - seconds, 0};
    const timespec times[2] = {then, then};
    return ::utimensat(AT_FDCWD, name.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
#else
    QFile file(path);
    const QDateTime then = QFileInfo(path).lastModified().addSecs(-seconds);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(then, QFileDevice::FileModificationTime);
#endif
}

QMap<QString, QByteArray> folderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QByteArray bytes;
        if (entry.isSymLink()) {
            bytes = "<link> " + QFile::encodeName(entry.symLinkTarget());
        } else if (entry.isDir()) {
            bytes = "<folder>";
        } else if (!entry.isFile()) {
            bytes = "<special>"; // a pipe or a device, which reading could wait on for good
        } else {
            QFile file(entry.filePath());
            bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        entries.insert(entry.fileName(), bytes);
    }
    return entries;
}

#ifdef Q_OS_UNIX

namespace {

constexpr uid_t nobodyUser = 65534;
constexpr gid_t nobodyGroup = 65534;

} // namespace

Unprivileged::Unprivileged(const QString& folderToReach)
{
    if (::geteuid() == 0) {
        if (::setegid(nobodyGroup) != 0) {
            return;
        }
        if (::seteuid(nobodyUser) != 0) {
            (void)::setegid(0);
            return;
        }
        switched = true;
    }
    // The folder and every folder above it must let the user through.
    usable =
        ::faccessat(AT_FDCWD, QFile::encodeName(folderToReach).constData(), R_OK | X_OK, AT_EACCESS) == 0;
    if (!usable) {
        giveBack();
    }
}

Unprivileged::~Unprivileged()
{
    giveBack();
}

void Unprivileged::giveBack()
{
    if (!switched) {
        return;
    }
    // Without the user given back the rest of the run would fail in strange ways.
    if (::seteuid(0) != 0 || ::setegid(0) != 0) {
        qFatal("cannot return to the user root");
    }
    switched = false;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 ||
        (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < rlim_t(bytes))) {
        return;
    }
    softBefore = limit.rlim_cur;
    limit.rlim_cur = rlim_t(bytes);
    // Without this the write past the limit would end the process.
    signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::signal(SIGXFSZ, signalBefore);
        return;
    }
    limited = true;
}

FileSizeLimit::~FileSizeLimit()
{
    if (!limited) {
        return;
    }
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(softBefore);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        qFatal("cannot lift the file size limit");
    }
    std::signal(SIGXFSZ, signalBefore);
}

#else

Unprivileged::Unprivileged(const QString& /*folderToReach*/) {}
Unprivileged::~Unprivileged() = default;
void Unprivileged::giveBack() {}
FileSizeLimit::FileSizeLimit(qint64 /*bytes*/) {}
FileSizeLimit::~FileSizeLimit() = default;

#endif

ScopedPermissions::ScopedPermissions(const QString& filePath, QFileDevice::Permissions permissions)
    : path(filePath)
    , before(QFile::permissions(filePath))
    , done(QFile::setPermissions(filePath, permissions))
{}

ScopedPermissions::~ScopedPermissions()
{
    if (done) {
        QFile::setPermissions(path, before);
    }
}
