#include "chars/slotfiles.h"

#include "common/trash.h"
#include "common/windows1252.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <bitset>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace {

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

bool isLineEnd(char byte)
{
    return byte == '\r' || byte == '\n';
}

// Walks the bytes of a slot file field by field. What stands beyond a
// field's text is passed over only when the next field is asked for, so that
// reading the name alone never walks a huge damaged file.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView fileBytes)
        : bytes(fileBytes.first(std::min(fileBytes.size(), maxSlotFileBytes)))
    {}

    QString next()
    {
        passRestOfField();
        while (pos < bytes.size() && isBlank(bytes[pos])) {
            ++pos;
        }
        quoted = pos < bytes.size() && bytes[pos] == '"';
        if (quoted) {
            ++pos;
        }
        const qsizetype start = pos;
        const qsizetype cut = std::min(bytes.size(), start + maxFieldLength);
        while (pos < cut && !endsText(bytes[pos])) {
            ++pos;
        }
        inField = true;
        return DecodeWindows1252(bytes.sliced(start, pos - start));
    }

private:
    // A quoted text ends at the next quote, an unquoted one at the next comma or line end.
    bool endsText(char byte) const { return quoted ? byte == '"' : byte == ',' || isLineEnd(byte); }

    // The text beyond the cut, the closing quote, whatever stands between it
    // and the separator, and the separator.
    void passRestOfField()
    {
        if (!inField) {
            return;
        }
        inField = false;
        while (pos < bytes.size() && !endsText(bytes[pos])) {
            ++pos;
        }
        if (quoted) {
            if (pos < bytes.size()) {
                ++pos; // the closing quote
            }
            while (pos < bytes.size() && bytes[pos] != ',' && !isLineEnd(bytes[pos])) {
                ++pos;
            }
        }
        passSeparator();
    }

    void passSeparator()
    {
        if (pos >= bytes.size()) {
            return;
        }
        const char separator = bytes[pos++];
        if (separator == '\r' && pos < bytes.size() && bytes[pos] == '\n') {
            ++pos; // CR LF is one line end
        }
    }

    QByteArrayView bytes;
    qsizetype pos = 0;
    bool quoted = false;
    bool inField = false;
};

#ifdef Q_OS_UNIX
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
#endif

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
// of that name exists, of whatever letter case on a file system that ignores
// it, so that a crash leaves either no slot file or a whole one.
Linking linkWithoutReplacing(const QString& from, const QString& to, SaveError& error)
{
#ifdef Q_OS_UNIX
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::link(source.constData(), target.constData()) == 0) {
        return Linking::Done;
    }
    int failure = errno;
#ifdef RENAME_NOREPLACE
    // File systems without hard links may still rename without replacing.
    if (failure == EPERM || failure == EOPNOTSUPP || failure == ENOSYS || failure == EMLINK) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
            return Linking::Done;
        }
        failure = errno;
    }
#endif
    if (failure == EEXIST) {
        return Linking::NameTaken;
    }
    error = errorOfErrno(failure);
    return Linking::Failed;
#else
    // Elsewhere a rename refuses to replace an existing file.
    if (QFile::rename(from, to)) {
        return Linking::Done;
    }
    const QFileInfo clash(to);
    if (clash.exists() || clash.isSymLink()) {
        return Linking::NameTaken;
    }
    error = SaveError::FolderNotWritable;
    return Linking::Failed;
#endif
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
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

QString SlotFileName(int slot)
{
    return QStringLiteral("char%1.dat").arg(slot);
}

QString SlotPath(const QString& folder, int slot)
{
    return QDir::toNativeSeparators(QDir(folder).filePath(SlotFileName(slot)));
}

std::optional<int> SlotOfPath(const QString& folder, const QString& path)
{
    for (int slot = 0; slot < slotCount; ++slot) {
        if (SlotPath(folder, slot) == path) {
            return slot;
        }
    }
    return std::nullopt;
}

namespace {

// The slots whose file the folder holds, from one listing of the folder: it
// gives each name as it is stored, where a lookup by path would also find
// "CHAR3.DAT" on a file system that ignores letter case. The names are
// compared here, as a name filter would be compiled anew for every listing.
std::bitset<slotCount> takenSlots(const QString& folder)
{
    std::bitset<slotCount> taken;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        entries.next();
        // "char3.dat": the letters, one digit, the extension.
        const QString name = entries.fileName();
        const char16_t digit = name.size() == 9 ? name.at(4).unicode() : u'x';
        if (digit >= u'0' && digit < u'0' + slotCount && name.startsWith(u"char") && name.endsWith(u".dat")) {
            taken[static_cast<std::size_t>(digit - u'0')] = true;
        }
    }
    return taken;
}

} // namespace

bool SlotTaken(const QString& folder, int slot)
{
    return slot >= 0 && slot < slotCount && takenSlots(folder)[static_cast<std::size_t>(slot)];
}

bool IsStorableCharacter(QChar character)
{
    return character != u'"' && character != u'\r' && character != u'\n' && InWindows1252(character)
           && !IsUnassignedInWindows1252(character);
}

TextProblem CheckStorable(const QString& text)
{
    if (!std::all_of(text.begin(), text.end(), IsStorableCharacter)) {
        return TextProblem::UnstorableCharacter;
    }
    return text.size() > maxFieldLength ? TextProblem::TooLong : TextProblem::None;
}

std::optional<QByteArray> FormatCharRecord(const CharRecord& record)
{
    QByteArray bytes;
    std::size_t field = 0;
    for (const std::size_t count : fieldsPerLine) {
        for (std::size_t i = 0; i < count; ++i, ++field) {
            if (CheckStorable(record[field]) != TextProblem::None) {
                return std::nullopt;
            }
            if (i > 0) {
                bytes.append(',');
            }
            bytes.append('"');
            bytes.append(*EncodeWindows1252(record[field]));
            bytes.append('"');
        }
        bytes.append("\r\n");
    }
    return bytes;
}

CharRecord ParseCharRecord(QByteArrayView bytes)
{
    FieldReader reader(bytes);
    CharRecord record;
    for (QString& field : record) {
        field = reader.next();
    }
    return record;
}

QString ParseCharName(QByteArrayView bytes)
{
    return FieldReader(bytes).next();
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
        reading.record = ParseCharRecord(*head);
    }
    return reading;
}

std::optional<QString> ReadCharName(const QString& path)
{
    ReadError error = ReadError::None;
    if (const std::optional<QByteArray> head = readHead(path, error)) {
        return ParseCharName(*head);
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

QString SaveErrorMessage(SaveError error, const QString& folder, const QString& fieldCaption)
{
    switch (error) {
    case SaveError::None:
        return QString();
    case SaveError::AllSlotsTaken:
        // Without a word the user would close the sheet believing the character safe.
        return QStringLiteral("Alle zehn Speicherplätze sind belegt. Der Charakter wurde nicht gespeichert. "
                              "Bitte löschen Sie zuerst einen Charakter.");
    case SaveError::UnstorableCharacter:
        return QStringLiteral("Der Text im Feld „%1“ enthält ein Anführungszeichen, einen Zeilenumbruch oder "
                              "ein Zeichen, das die Charakterdatei nicht aufnehmen kann. Der Charakter wurde "
                              "nicht gespeichert.")
            .arg(fieldCaption);
    case SaveError::TextTooLong:
        return QStringLiteral("Der Text im Feld „%1“ ist länger als %2 Zeichen. Der Charakter wurde nicht "
                              "gespeichert.")
            .arg(fieldCaption)
            .arg(maxFieldLength);
    case SaveError::FolderNotWritable:
        return QStringLiteral("Der Charakter wurde nicht gespeichert. In den Ordner „%1“ kann nicht "
                              "geschrieben werden.")
            .arg(QDir::toNativeSeparators(folder));
    case SaveError::DiskFull:
        return QStringLiteral("Der Charakter wurde nicht gespeichert. Der Datenträger ist voll.");
    case SaveError::WriteFailed:
        return QStringLiteral("Der Charakter wurde nicht gespeichert. Die Datei konnte nicht geschrieben "
                              "werden.");
    }
    return QString();
}

void SaveSteps::begin(SaveStep /*step*/, int /*slot*/) {}

SaveError SaveSteps::write(QFile& file, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return file.error() == QFileDevice::ResourceError ? SaveError::DiskFull : SaveError::WriteFailed;
        }
        done += written;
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
    if (::_commit(file.handle()) != 0) {
        return SaveError::WriteFailed;
    }
#endif
    return SaveError::None;
}

SaveResult SaveChar(const QString& folder, const CharRecord& record, SaveSteps& steps)
{
    for (std::size_t field = 0; field < record.size(); ++field) {
        switch (CheckStorable(record[field])) {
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
    const QByteArray bytes = *FormatCharRecord(record);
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

bool IsPlainFile(const QString& path)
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
    if (!ownFile || MoveToTrash(path) == TrashOutcome::NoTrash) {
        if (info.isFile() || info.isSymLink()) {
            QFile::remove(path);
        }
    }
    const QFileInfo left(path);
    return !left.exists() && !left.isSymLink();
}
