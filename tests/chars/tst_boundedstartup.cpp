#include "app/frmMain.h"
#include "chars/slotfiles.h"

#include "messageboxwatcher.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

constexpr qint64 megabyte = 1024 * 1024;
constexpr qint64 hugeSize = 100 * megabyte;
constexpr int rounds = 3;

// The bytes that the process has read so far, where the system counts them.
std::optional<qint64> bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Read at once: the reading counts, and counting it later would blur the figure.
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:")) {
            return line.mid(6).trimmed().toLongLong();
        }
    }
    return std::nullopt;
}

struct StartUp
{
    qint64 milliseconds = 0;
    std::optional<qint64> bytesRead;
    QStringList entries; // the captions of the visible player entries
};

// Builds and shows the main window on the folder, the quickest of a few rounds.
StartUp startUp(const QString& folder)
{
    StartUp fastest;
    fastest.milliseconds = std::numeric_limits<qint64>::max();
    for (int round = 0; round < rounds; ++round) {
        const std::optional<qint64> readBefore = bytesReadSoFar();
        QElapsedTimer clock;
        clock.start();
        frmMain main(folder);
        main.show();
        if (!QTest::qWaitForWindowExposed(&main)) {
            qFatal("the main window was not shown");
        }
        const qint64 elapsed = clock.elapsed();
        const std::optional<qint64> readAfter = bytesReadSoFar();
        if (readBefore && readAfter) {
            fastest.bytesRead = std::max(fastest.bytesRead.value_or(0), *readAfter - *readBefore);
        }
        fastest.milliseconds = std::min(fastest.milliseconds, elapsed);
        fastest.entries.clear();
        for (const QAction* entry : main.mnPlayer) {
            if (entry->isVisible()) {
                fastest.entries.append(entry->text());
            }
        }
    }
    return fastest;
}

void writeSlot(const QString& folder, int slot, const QByteArray& head, qint64 size)
{
    QFile file(SlotPath(folder, slot));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    QCOMPARE(file.write(head), head.size());
    // Growing the file leaves a hole that takes no room on the disk.
    QVERIFY(file.resize(std::max(size, head.size())));
}

QByteArray junk(qint64 size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(1901);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / qint64(sizeof(quint32)));
    return bytes;
}

} // namespace

// The player menu is filled at start-up from every slot file; however large
// or damaged the files, that reads only the heads and takes no longer than
// with ten small files.
class TestBoundedStartUp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startUpReadsOnlyTheHeads_data();
    void startUpReadsOnlyTheHeads();

private:
    MessageBoxWatcher boxes;
};

void TestBoundedStartUp::initTestCase()
{
    // The first window of the run loads the fonts, the style and the icon.
    const QTemporaryDir empty;
    QVERIFY(empty.isValid());
    startUp(empty.path());
}

void TestBoundedStartUp::startUpReadsOnlyTheHeads_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QByteArray>("afterName");
    QTest::newRow("ten files of 100 MB, a name and then nothing") << true << QByteArray();
    QTest::newRow("ten files of 100 MB, a name and then binary junk") << true << junk(2 * megabyte);
    QTest::newRow("ten files of 100 MB of nothing") << false << QByteArray();
}

void TestBoundedStartUp::startUpReadsOnlyTheHeads()
{
    QFETCH(bool, named);
    QFETCH(QByteArray, afterName);
    QTemporaryDir small;
    QTemporaryDir huge;
    QVERIFY(small.isValid() && huge.isValid());
    QStringList names;
    QStringList entries;
    for (int slot = 0; slot < slotCount; ++slot) {
        const QString name = QStringLiteral("Riese %1").arg(slot);
        names.append(name);
        writeSlot(small.path(), slot, *formatCharRecord({name, QStringLiteral("10")}), 0);
        // The junk follows the closing quote, where the rest of the line is passed over.
        writeSlot(huge.path(), slot, named ? "\"" + name.toLatin1() + "\"" + afterName : QByteArray(),
                  hugeSize);
        // Without a name the first field is the zero bytes, cut at the longest text.
        entries.append(named ? name : QString(maxFieldLength, QChar(0)));
    }

    const StartUp baseline = startUp(small.path());
    const StartUp measured = startUp(huge.path());
    qInfo("ten small files: %lld ms, %lld bytes read; ten huge ones: %lld ms, %lld bytes read",
          baseline.milliseconds, baseline.bytesRead.value_or(-1), measured.milliseconds,
          measured.bytesRead.value_or(-1));

    QCOMPARE(baseline.entries, names);
    QCOMPARE(measured.entries, entries);
    QVERIFY(boxes.seen().isEmpty());
    if (measured.bytesRead) {
        // Whole files would be a thousand megabytes.
        QVERIFY2(*measured.bytesRead < 4 * megabyte, qPrintable(QString::number(*measured.bytesRead)));
    }
    const qint64 allowed = std::max(3 * baseline.milliseconds, baseline.milliseconds + 200);
    QVERIFY2(measured.milliseconds <= allowed,
             qPrintable(QStringLiteral("%1 ms, allowed %2").arg(measured.milliseconds).arg(allowed)));
}

QTEST_MAIN(TestBoundedStartUp)
#include "tst_boundedstartup.moc"
