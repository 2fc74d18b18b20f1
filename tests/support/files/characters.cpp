/*
 * Turns lists of texts into character records and back, and stores them as slot files for the
 * suites.
 */
#include "characters.h"

#include <QFile>
#include <QTest>

#include <optional>

// Position alone ties a text to its field, so one left out would shift all that follow.
const QStringList ingrid = {
    "Ingrid Weißhaupt", "11", "13", "12", "10", "1W+1", "1W-1", "5,75", "5",  "5",  "6,5", "4,5",
    "11",               "22", "33", "66", "110", "2",   "1",    "14",   "12", "11", "13",  "9",
};

const QStringList boxNames = [] {
    QStringList names;
    for (const CharFieldInfo& field : charFields) {
        names.append(QLatin1String(field.boxName));
    }
    return names;
}();

CharRecord recordOf(const QStringList& texts)
{
    CharRecord record;
    // Texts beyond the record's size are dropped without an error.
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(record.size()); ++i) {
        record[static_cast<std::size_t>(i)] = texts[i];
    }
    return record;
}

QStringList textsOf(const CharRecord& record)
{
    return QStringList(record.begin(), record.end());
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The checks return from this function only; the caller goes on after a failure.
void saveSlot(const QString& folder, int slot, const QStringList& texts)
{
    const std::optional<QByteArray> bytes = formatCharRecord(recordOf(texts));
    QVERIFY(bytes.has_value());
    QFile file(SlotPath(folder, slot));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    QCOMPARE(file.write(*bytes), bytes->size());
    // write() may only fill QFile's buffer; a full disk can show first here.
    QVERIFY(file.flush());
}
