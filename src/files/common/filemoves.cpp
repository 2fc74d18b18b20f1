#include "common/filemoves.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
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
