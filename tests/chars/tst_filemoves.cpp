/*
 * Checks two helpers on real files in a temporary folder: a move that reports an errno value and
 * leaves an existing target alone, and a write that must deliver the whole buffer. A row of the
 * move table gives the state of both paths before and after, so one test body covers success and
 * refusal alike. What counts is the content read back from disk as well as the returned value.
 */
#include "common/filemoves.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

// Moving a file without replacing another, on its own: the step that the
// trash and the save share. An absent file is written as an empty optional.
class TestFileMoves : public QObject
{
    Q_OBJECT
private slots:
    void moveNeverReplaces_data();
    void moveNeverReplaces();
    void writeAllWritesEveryByte();
};

namespace {

// Keeps three outcomes apart: no file gives nullopt, an empty file gives an optional that holds
// zero bytes, and a file that cannot be opened gives a marker text that no row expects.
std::optional<QByteArray> contentsOf(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray("<unreadable>");
    }
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // NewOnly makes the open fail when the path is already there.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

using MaybeBytes = std::optional<QByteArray>;
Q_DECLARE_METATYPE(MaybeBytes)

void TestFileMoves::moveNeverReplaces_data()
{
    QTest::addColumn<MaybeBytes>("source");
    QTest::addColumn<MaybeBytes>("target");
    QTest::addColumn<int>("error");
    QTest::addColumn<MaybeBytes>("sourceAfter");
    QTest::addColumn<MaybeBytes>("targetAfter");

    const QByteArray moved("\"Ingrid\"\r\n");
    const QByteArray there("\"Erster\"\r\n");
    QTest::newRow("plain move") << MaybeBytes(moved) << MaybeBytes() << 0 << MaybeBytes() << MaybeBytes(moved);
    QTest::newRow("target exists: refused, both intact")
        << MaybeBytes(moved) << MaybeBytes(there) << EEXIST << MaybeBytes(moved) << MaybeBytes(there);
    // A target of no bytes still counts as existing, so its size must not decide.
    QTest::newRow("empty target exists: refused, both intact")
        << MaybeBytes(moved) << MaybeBytes(QByteArray()) << EEXIST << MaybeBytes(moved) << MaybeBytes(QByteArray());
    QTest::newRow("source missing") << MaybeBytes() << MaybeBytes() << ENOENT << MaybeBytes() << MaybeBytes();
    QTest::newRow("source missing, target kept")
        << MaybeBytes() << MaybeBytes(there) << ENOENT << MaybeBytes() << MaybeBytes(there);
}

void TestFileMoves::moveNeverReplaces()
{
    QFETCH(MaybeBytes, source);
    QFETCH(MaybeBytes, target);
    QFETCH(int, error);
    QFETCH(MaybeBytes, sourceAfter);
    QFETCH(MaybeBytes, targetAfter);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString from = folder.filePath(QStringLiteral("char-save-0123abcd.tmp"));
    const QString to = folder.filePath(QStringLiteral("char0.dat"));
    if (source) {
        writeFile(from, *source);
    }
    if (target) {
        writeFile(to, *target);
    }

    QCOMPARE(moveWithoutReplacing(from, to), error);
    QCOMPARE(contentsOf(from), sourceAfter);
    QCOMPARE(contentsOf(to), targetAfter);
    // Hidden entries count too, so a helper file left behind fails the row. A plain move leaves 0
    // + 1 = 1 entry, a refused one 1 + 1 = 2.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
             qsizetype(sourceAfter.has_value()) + qsizetype(targetAfter.has_value()));
}

void TestFileMoves::writeAllWritesEveryByte()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // More than one write of a pipe or a slow device takes.
    QByteArray bytes(256 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Cut to a char, i * 7 runs through all 256 byte values before it repeats; i = 37 gives
        // 259, stored as 3.
        bytes[i] = static_cast<char>(i * 7);
    }
    QFile file(folder.filePath(QStringLiteral("note")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QVERIFY(writeAll(file, bytes));
    file.close();
    QCOMPARE(contentsOf(file.fileName()), MaybeBytes(bytes));

    // Never opened, so nothing can be written and writeAll has to say so.
    QFile closed(folder.filePath(QStringLiteral("closed")));
    QVERIFY(!writeAll(closed, bytes));
}

QTEST_GUILESS_MAIN(TestFileMoves)
#include "tst_filemoves.moc"
