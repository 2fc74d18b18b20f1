#include "chars/slotfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

// One scratch file for the whole run, removed when the fuzzer ends.
struct ScratchFile
{
    QString path = QDir::temp().filePath(QStringLiteral("ostrel-fuzz-%1.dat").arg(QCoreApplication::applicationPid()));
    ~ScratchFile() { QFile::remove(path); }
};

const QString& scratchPath()
{
    static const ScratchFile scratch;
    return scratch.path;
}

} // namespace

// Any bytes in a slot file read as some record, bounded in size, the same
// from the file as from memory, with the name as its first field; and a
// record that can be stored reads back exactly as written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CharRecord record = ParseCharRecord(bytes);
    for (const QString& field : record) {
        if (field.size() > maxFieldLength) {
            std::abort();
        }
    }
    if (ParseCharName(bytes) != record[fieldName]) {
        std::abort();
    }

    QFile file(scratchPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes.data(), bytes.size());
        file.close();
        const CharReading reading = ReadChar(scratchPath());
        const std::optional<QString> name = ReadCharName(scratchPath());
        if (reading.error != ReadError::None || reading.record != record || !name || *name != record[fieldName]) {
            std::abort();
        }
    }

    if (const std::optional<QByteArray> formatted = FormatCharRecord(record)) {
        if (ParseCharRecord(*formatted) != record) {
            std::abort();
        }
    }
    return 0;
}
