#pragma once

// Helpers for tests that make the file system fail under the file layer:
// a record of a folder to show what changed, entries made to look old, an
// ordinary user to whom file
// permissions apply, permissions set for a while, and a limit on file size
// that makes the kernel refuse a write part of the way.

#include <QByteArray>
#include <QFileDevice>
#include <QMap>
#include <QString>

inline constexpr QFileDevice::Permissions readOnlyForAll = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                           QFileDevice::ReadOther | QFileDevice::ExeOther;
inline constexpr QFileDevice::Permissions writableForAll =
    readOnlyForAll | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// Makes the folder "Programm" in the given one, which the test owns, so that
// an ordinary user can reach it and write in it; empty on a failure.
QString makeProgramFolder(const QString& testFolder);

// Every entry of the folder with its bytes: "<folder>" for a folder,
// "<link> target" for a symbolic link (never followed), "<special>" for a pipe
// or a device, "<unreadable>" for a file that cannot be opened.
QMap<QString, QByteArray> folderSnapshot(const QString& folder);

// Sets the time of last change of a file, folder or link back by the seconds;
// a link itself is aged, not what it points to.
bool ageEntry(const QString& path, int seconds);

// While it lives, the process acts as an ordinary user. Run as root, which
// permissions do not stop, it takes the effective user and group of "nobody"
// and gives them back at its end; run as anyone else it changes nothing.
// active() is false when the switch failed or when the user could not reach
// the folder; then nothing was changed.
class Unprivileged final
{
public:
    explicit Unprivileged(const QString& folderToReach);
    ~Unprivileged();
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    bool active() const { return usable; }

private:
    void giveBack();

    bool usable = false;
    bool switched = false;
};

// Sets the permissions of a file or folder and restores the old ones at its end.
class ScopedPermissions final
{
public:
    ScopedPermissions(const QString& path, QFileDevice::Permissions permissions);
    ~ScopedPermissions();
    ScopedPermissions(const ScopedPermissions&) = delete;
    ScopedPermissions& operator=(const ScopedPermissions&) = delete;

    bool applied() const { return done; }

private:
    QString path;
    QFileDevice::Permissions before;
    bool done = false;
};

// Makes a symbolic link at `link` to `target`: on Windows an NTFS link, not a
// shortcut file as QFile::link makes there; false where none can be made.
bool makeSymbolicLink(const QString& target, const QString& link);

#ifdef Q_OS_WIN
// While it lives, the file is held open without sharing, as a program that
// locks a file holds it on Windows: no other opening reads, writes or
// deletes it. The Windows way for a file to be unreadable to the user.
class HeldWithoutSharing final
{
public:
    explicit HeldWithoutSharing(const QString& file);
    ~HeldWithoutSharing();
    HeldWithoutSharing(const HeldWithoutSharing&) = delete;
    HeldWithoutSharing& operator=(const HeldWithoutSharing&) = delete;

    bool held() const { return handle != nullptr; }

private:
    void* handle = nullptr;
};

// While it lives, the folder's access list lets everyone list and read it and
// what it holds, and no one write or delete in it, as Windows guards
// "C:\Programme" from an ordinary user; the old list comes back at its end.
// Permission bits guard nothing on Windows, and a user's rights there are
// the access list's.
class DeniedWriting final
{
public:
    explicit DeniedWriting(const QString& folder);
    ~DeniedWriting();
    DeniedWriting(const DeniedWriting&) = delete;
    DeniedWriting& operator=(const DeniedWriting&) = delete;

    bool applied() const { return done; }
    // Whether the system keeps to the list: false where a file can be made
    // in the folder all the same, as under Wine, which stores access lists
    // but does not check them.
    bool enforced() const { return keptTo; }

private:
    QString path;
    void* before = nullptr; // the old security descriptor, to be given back
    bool wasProtected = false;
    bool done = false;
    bool keptTo = false;
};
#endif

// While it lives, nothing can be written in the folder by the suite, in the
// way of the system: its access list on Windows; elsewhere its permission
// bits, with the suite acting as an ordinary user, whom the bits bind. A
// suite that cannot be so kept out skips, for the reason this tells.
class LockedFolder final
{
public:
    explicit LockedFolder(const QString& folder)
        : locked(folder
#ifndef Q_OS_WIN
                 ,
                 readOnlyForAll
#endif
                 )
#ifndef Q_OS_WIN
        , user(folder)
#endif
    {
    }

    bool applied() const { return locked.applied(); }
    // Empty when the lock holds; otherwise why a suite must skip.
    const char* skipReason() const
    {
#ifdef Q_OS_WIN
        return locked.enforced() ? nullptr : "the system does not keep to a folder's access list here";
#else
        return user.active() ? nullptr : "cannot act as an ordinary user here";
#endif
    }

private:
#ifdef Q_OS_WIN
    DeniedWriting locked;
#else
    ScopedPermissions locked;
    Unprivileged user; // after the bits are set, and given back before they are
#endif
};

// While it lives, no file of the process can grow beyond the given size: a
// write past it stops short and the next one fails, as on a full disk.
class FileSizeLimit final
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return limited; }

private:
    bool limited = false;
#ifdef Q_OS_UNIX
    unsigned long long softBefore = 0;
    void (*signalBefore)(int) = nullptr;
#endif
};
