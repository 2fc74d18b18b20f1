/*
 * Puts files, folders and the process itself into states in which file operations fail, and
 * records folders so that a test can compare them before and after. The scoped classes share one
 * pattern: the constructor notes the old state, makes the change and sets a flag only if it took
 * effect, and the destructor undoes just what the flag vouches for. Effective user, size limit and
 * signal handling belong to the whole process, so such objects must end in the reverse order of
 * their making.
 */
#include "filefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#include <aclapi.h>
#endif
#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Each step runs only if the one before it succeeded, and mkdir() fails if the folder is there
// already. The permissions are set separately because the umask cuts those of a new folder: 022
// would make 0755 out of 0777.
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
    // Whole seconds only: a change at 1000.7 s aged by 60 becomes 940.0 s. The access time is set
    // to the same moment.
    const timespec then{info.st_mtim.tv_sec - seconds, 0};
    const timespec times[2] = {then, then};
    return ::utimensat(AT_FDCWD, name.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
#elif defined(Q_OS_WIN)
    // A folder opens with FILE_FLAG_BACKUP_SEMANTICS, and a link itself
    // with FILE_FLAG_OPEN_REPARSE_POINT; the write time is in 100 ns steps.
    const HANDLE handle = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(),
                                        FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    FILETIME written{};
    bool aged = ::GetFileTime(handle, nullptr, nullptr, &written);
    if (aged) {
        // FILETIME holds the time in two halves of 32 bits. They are joined so that the
        // subtraction can borrow from the upper half; 60 seconds are 600,000,000 steps.
        ULARGE_INTEGER time{};
        time.LowPart = written.dwLowDateTime;
        time.HighPart = written.dwHighDateTime;
        time.QuadPart -= ULONGLONG(seconds) * 10'000'000;
        written.dwLowDateTime = time.LowPart;
        written.dwHighDateTime = time.HighPart;
        aged = ::SetFileTime(handle, nullptr, nullptr, &written);
    }
    ::CloseHandle(handle);
    return aged;
#else
    QFile file(path);
    const QDateTime then = QFileInfo(path).lastModified().addSecs(-seconds);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(then, QFileDevice::FileModificationTime);
#endif
}

// Covers one level only: a change inside a subfolder does not show. The map sorts by name, so two
// snapshots can be compared directly.
QMap<QString, QByteArray> folderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    const QDir dir(folder);
    // By default QDir leaves out hidden files, and also broken links, pipes and devices, which
    // count as System; a leftover of these kinds would go unseen.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QByteArray bytes;
        // Links must be asked for first, because isDir() and isFile() answer for what a link
        // points to.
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
    // The group changes first, since after the change of user the process may no longer take on a
    // foreign group. If the user cannot be changed, the group is put back, which root still can
    // do.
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
    // The check above goes by the effective user through AT_EACCESS; the real one is still root
    // and would pass. On a refusal the switch is undone at once, so the process is root again when
    // active() is false.
    if (!usable) {
        giveBack();
    }
}

Unprivileged::~Unprivileged()
{
    giveBack();
}

// Reached from the constructor and the destructor; clearing the flag makes a second call do
// nothing. The way back is open because seteuid() changed only the effective user.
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
    // A soft limit cannot exceed the hard one: with a hard limit of 4096, a wish for 10000 changes
    // nothing and active() stays false.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 ||
        (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < rlim_t(bytes))) {
        return;
    }
    softBefore = limit.rlim_cur;
    // Only the soft limit goes down. A lowered hard limit could not be raised again without
    // privileges.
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
    // The hard limit is kept as just read. The signal's old handling returns only after the limit
    // is lifted, so that no write in between can end the process.
    limit.rlim_cur = rlim_t(softBefore);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        qFatal("cannot lift the file size limit");
    }
    std::signal(SIGXFSZ, signalBefore);
}

#else

// Outside Unix these do nothing and their flags stay false, so active() tells a suite that it
// cannot rely on them.
Unprivileged::Unprivileged(const QString& /*folderToReach*/) {}
Unprivileged::~Unprivileged() = default;
void Unprivileged::giveBack() {}
FileSizeLimit::FileSizeLimit(qint64 /*bytes*/) {}
FileSizeLimit::~FileSizeLimit() = default;

#endif

// The Windows call takes the link before its target, the other way round from this function and
// QFile::link().
bool makeSymbolicLink(const QString& target, const QString& link)
{
#ifdef Q_OS_WIN
    // Without the flag only an administrator, or developer mode, makes one;
    // Wine 8.0 says it made one and makes none.
    return ::CreateSymbolicLinkW(QDir::toNativeSeparators(link).toStdWString().c_str(),
                                 QDir::toNativeSeparators(target).toStdWString().c_str(),
                                 SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
               != 0
           && QFileInfo(link).isSymLink();
#else
    return QFile::link(target, link);
#endif
}

#ifdef Q_OS_WIN

HeldWithoutSharing::HeldWithoutSharing(const QString& file)
{
    const HANDLE opened = ::CreateFileW(QDir::toNativeSeparators(file).toStdWString().c_str(), GENERIC_READ, 0,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed CreateFileW gives INVALID_HANDLE_VALUE, which is not null, so it must not be
    // stored: held() and the destructor test for null.
    if (opened != INVALID_HANDLE_VALUE) {
        handle = opened;
    }
}

HeldWithoutSharing::~HeldWithoutSharing()
{
    if (handle != nullptr) {
        ::CloseHandle(handle);
    }
}

DeniedWriting::DeniedWriting(const QString& folder)
    : path(QDir::toNativeSeparators(folder))
{
    std::wstring name = path.toStdWString();
    PACL oldList = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                &oldList, nullptr, &descriptor)
        != ERROR_SUCCESS) {
        return;
    }
    // Kept whole and freed only by the destructor, since the old list lies inside this memory. The
    // early returns below therefore leak nothing.
    before = descriptor;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    wasProtected = ::GetSecurityDescriptorControl(descriptor, &control, &revision)
                   && (control & SE_DACL_PROTECTED) != 0;

    // Everyone may read and list, the folder and what it holds; nothing else.
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD everyoneSize = sizeof(everyone);
    if (!::CreateWellKnownSid(WinWorldSid, nullptr, everyone, &everyoneSize)) {
        return;
    }
    EXPLICIT_ACCESSW reading{};
    reading.grfAccessPermissions = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;
    // With no old list to merge into, the new one holds this single entry, and whoever it does not
    // name gets nothing.
    reading.grfAccessMode = SET_ACCESS;
    reading.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    reading.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    reading.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    reading.Trustee.ptstrName = reinterpret_cast<LPWSTR>(everyone);
    PACL readOnly = nullptr;
    if (::SetEntriesInAclW(1, &reading, nullptr, &readOnly) != ERROR_SUCCESS) {
        return;
    }
    // PROTECTED keeps entries of the parent folder from being inherited, which could allow writing
    // again.
    done = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                   DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                   nullptr, readOnly, nullptr)
           == ERROR_SUCCESS;
    ::LocalFree(readOnly);
    if (!done) {
        return;
    }
    // A file that can be made all the same shows that the list is not kept to.
    const std::wstring probe = name + L"\\access-probe.tmp";
    const HANDLE made = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // The probe deletes itself when its handle is closed, so the folder stays as it was.
    keptTo = made == INVALID_HANDLE_VALUE;
    if (!keptTo) {
        ::CloseHandle(made);
    }
}

DeniedWriting::~DeniedWriting()
{
    if (done) {
        // Found again inside the saved descriptor. The flag for inheritance must go back as it was
        // too, or the folder would stay cut off from its parent's entries.
        PACL oldList = nullptr;
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        ::GetSecurityDescriptorDacl(before, &present, &oldList, &defaulted);
        std::wstring name = path.toStdWString();
        ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION
                                    | (wasProtected ? PROTECTED_DACL_SECURITY_INFORMATION
                                                    : UNPROTECTED_DACL_SECURITY_INFORMATION),
                                nullptr, nullptr, present ? oldList : nullptr, nullptr);
    }
    if (before != nullptr) {
        ::LocalFree(before);
    }
}

#endif

// The members are set in the order of their declaration, so the old permissions are read before
// the new ones replace them.
ScopedPermissions::ScopedPermissions(const QString& filePath, QFileDevice::Permissions permissions)
    : path(filePath)
    , before(QFile::permissions(filePath))
    , done(QFile::setPermissions(filePath, permissions))
{}

ScopedPermissions::~ScopedPermissions()
{
    // This needs the rights that the change itself needed, so a user switched meanwhile must be
    // given back first, as LockedFolder does by the order of its members.
    if (done) {
        QFile::setPermissions(path, before);
    }
}
