#include "chars/slotfolder.h"

#include "common/trash.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// "char3.dat": the letters, one digit, the extension.
constexpr QLatin1StringView slotNameStart("char");
constexpr QLatin1StringView slotNameEnd(".dat");

} // namespace

QString slotFileName(int slot)
{
    return slotNameStart + QString::number(slot) + slotNameEnd;
}

std::optional<int> slotOfFileName(QStringView name)
{
    if (name.size() != slotNameStart.size() + 1 + slotNameEnd.size() || !name.startsWith(slotNameStart)
        || !name.endsWith(slotNameEnd)) {
        return std::nullopt;
    }
    const char16_t digit = name.at(slotNameStart.size()).unicode();
    if (digit < u'0' || digit >= u'0' + slotCount) {
        return std::nullopt;
    }
    return digit - u'0';
}

QString SlotPath(const QString& folder, int slot)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(slotFileName(slot)));
}

std::optional<int> slotOfPath(const QString& folder, const QString& path)
{
    for (int slot = 0; slot < slotCount; ++slot) {
        if (SlotPath(folder, slot) == path) {
            return slot;
        }
    }
    return std::nullopt;
}

std::bitset<slotCount> takenSlots(const QString& folder)
{
    // The names are compared here, as a name filter would be compiled anew
    // for every listing.
    std::bitset<slotCount> taken;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        entries.next();
        if (const std::optional<int> slot = slotOfFileName(entries.fileName())) {
            taken[static_cast<std::size_t>(*slot)] = true;
        }
    }
    return taken;
}

bool SlotTaken(const QString& folder, int slot)
{
    return slot >= 0 && slot < slotCount && takenSlots(folder)[static_cast<std::size_t>(slot)];
}

namespace {

// The first bytes of a plain file, as far as reading looks.
std::optional<QByteArray> readHead(const QString& path, ReadError& error)
{
    // Only a plain file is opened: a folder or a pipe under a slot name is
    // not a character, and opening a pipe would wait for a writer.
    const QFileInfo info(path);
    if (!info.isFile()) {
        error = info.exists() ? ReadError::Unreadable : ReadError::Missing;
        return std::nullopt;
    }
    // Unbuffered, a small file is read with one call of the system.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = QFileInfo::exists(path) ? ReadError::Unreadable : ReadError::Missing;
        return std::nullopt;
    }
    // Asking for no more than the file holds keeps a small file's read small.
    QByteArray head = file.read(std::min<qint64>(std::max<qint64>(info.size(), 1), maxSlotFileBytes));
    if (file.error() != QFileDevice::NoError) {
        error = ReadError::Unreadable;
        return std::nullopt;
    }
    return head;
}

} // namespace

CharReading ReadChar(const QString& path)
{
    CharReading reading;
    if (const std::optional<QByteArray> head = readHead(path, reading.error)) {
        reading.record = parseCharRecord(*head);
    }
    return reading;
}

std::optional<QString> ReadCharName(const QString& path)
{
    ReadError error = ReadError::None;
    if (const std::optional<QByteArray> head = readHead(path, error)) {
        return parseCharName(*head);
    }
    return std::nullopt;
}

std::vector<ListedChar> ListChars(const QString& folder)
{
    std::vector<ListedChar> listed;
    const std::bitset<slotCount> taken = takenSlots(folder);
    for (int slot = 0; slot < slotCount; ++slot) {
        if (taken[static_cast<std::size_t>(slot)]) {
            const QString path = SlotPath(folder, slot);
            listed.push_back({slot, path, ReadCharName(path).value_or(QString())});
        }
    }
    return listed;
}

bool isPlainFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool DeleteChar(const QString& path)
{
    // A character's own file goes to the trash; it is removed where its file
    // system has none. Removing a link removes only the name, never what it
    // points at.
    const QFileInfo info(path);
    const bool ownFile = info.isFile() && !info.isSymLink();
    if (!ownFile || moveToTrash(path) == TrashOutcome::NoTrash) {
        if (info.isFile() || info.isSymLink()) {
            QFile::remove(path);
        }
    }
    const QFileInfo left(path);
    return !left.exists() && !left.isSymLink();
}
