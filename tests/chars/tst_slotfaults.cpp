#include "chars/slotfiles.h"

#include "characters.h"
#include "filefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace {

QByteArray bytesOf(const QStringList& texts)
{
    return *formatCharRecord(recordOf(texts));
}

} // namespace

// Faults of the file system under the file layer: permissions that refuse,
// and a save whose process is killed at each of its moments.
class TestSlotFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void readOnlyFolderRefusesSaveAndDelete();
    void noFolderToSaveInto_data();
    void noFolderToSaveInto();
    void slotFileWithoutReadPermission();
    void killedSaveLeavesNoPartialSlotFile_data();
    void killedSaveLeavesNoPartialSlotFile();
    void killedSavesLeaveNothingForLong();

private:
    std::unique_ptr<QTemporaryDir> base;
    QString program;
};

void TestSlotFaults::init()
{
    base = std::make_unique<QTemporaryDir>();
    QVERIFY(base->isValid());
    program = makeProgramFolder(base->path());
    QVERIFY(!program.isEmpty());
}

void TestSlotFaults::readOnlyFolderRefusesSaveAndDelete()
{
    QCOMPARE(SaveChar(program, recordOf({QStringLiteral("Erster")})).slot, 0);
    QCOMPARE(SaveChar(program, recordOf(ingrid)).slot, 1);
    const QMap<QString, QByteArray> before = folderSnapshot(program);
    {
        const LockedFolder locked(program);
        QVERIFY(locked.applied());
        if (const char* why = locked.skipReason()) {
            QSKIP(why);
        }
        const SaveResult saved = SaveChar(program, recordOf({QStringLiteral("Dritter")}));
        QCOMPARE(saved.error, SaveError::FolderNotWritable);
        QCOMPARE(saved.slot, -1);
        QVERIFY(!DeleteChar(SlotPath(program, 0)));
        QCOMPARE(ListChars(program).size(), std::size_t(2));
        QCOMPARE(ReadChar(SlotPath(program, 1)).record[fieldIndex("txtName")], ingrid[0]);
    }
    QCOMPARE(folderSnapshot(program), before);
}

void TestSlotFaults::noFolderToSaveInto_data()
{
    QTest::addColumn<QString>("inThePlace"); // what stands where the folder should be
    QTest::newRow("a folder that is gone") << "nothing";
    QTest::newRow("a plain file of the folder's name") << "file";
}

void TestSlotFaults::noFolderToSaveInto()
{
    // Wherever the system refuses the save's own file, on every system, the
    // save says that the folder cannot be written, and makes nothing.
    QFETCH(QString, inThePlace);
    const QString folder = QDir(program).filePath(QStringLiteral("Charaktere"));
    if (inThePlace == QLatin1String("file")) {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QMap<QString, QByteArray> before = folderSnapshot(program);
    const SaveResult saved = SaveChar(folder, recordOf(ingrid));
    QCOMPARE(saved.error, SaveError::FolderNotWritable);
    QCOMPARE(saved.slot, -1);
    QCOMPARE(folderSnapshot(program), before);
}

void TestSlotFaults::slotFileWithoutReadPermission()
{
    QCOMPARE(SaveChar(program, recordOf({QStringLiteral("Verschlossen")})).slot, 0);
#ifdef Q_OS_WIN
    // No permission bit keeps a user from reading a file here; another
    // program that holds it without sharing does.
    const QMap<QString, QByteArray> before = folderSnapshot(program);
    {
        const HeldWithoutSharing closed(SlotPath(program, 0));
        QVERIFY(closed.held());
#else
    const ScopedPermissions closed(SlotPath(program, 0), {});
    QVERIFY(closed.applied());
    const QMap<QString, QByteArray> before = folderSnapshot(program);
    {
        const Unprivileged user(program);
        if (!user.active()) {
            QSKIP("cannot act as an ordinary user here");
        }
#endif
        // The slot is taken all the same: listed without a name, and skipped by a save.
        QVERIFY(SlotTaken(program, 0));
        const std::vector<ListedChar> listed = ListChars(program);
        QCOMPARE(listed.size(), std::size_t(1));
        QCOMPARE(listed[0].slot, 0);
        QCOMPARE(listed[0].name, QString());
        QCOMPARE(ReadChar(SlotPath(program, 0)).error, ReadError::Unreadable);
        QVERIFY(!ReadCharName(SlotPath(program, 0)).has_value());

        const SaveResult saved = SaveChar(program, recordOf(ingrid));
        QCOMPARE(saved.error, SaveError::None);
        QCOMPARE(saved.slot, 1);
    }
    QMap<QString, QByteArray> after = folderSnapshot(program);
    QCOMPARE(after.take(slotFileName(1)), bytesOf(ingrid));
    QCOMPARE(after, before);
}

void TestSlotFaults::killedSaveLeavesNoPartialSlotFile_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("slotWritten");
    QTest::addColumn<QString>("temporary"); // what is left of the temporary file

    QTest::newRow("killed before the temporary file is made") << "CreateTemporary" << 1 << false << "none";
    QTest::newRow("killed before the first byte") << "Write" << 1 << false << "empty";
    QTest::newRow("killed with half of the bytes written") << "HalfWritten" << 1 << false << "half";
    QTest::newRow("killed before the bytes reach the disk") << "Sync" << 1 << false << "whole";
    QTest::newRow("killed before slot 1 is tried") << "Link" << 1 << false << "whole";
    QTest::newRow("killed before slot 2 is tried") << "Link" << 2 << false << "whole";
    QTest::newRow("killed before the temporary name goes") << "RemoveTemporary" << 1 << true << "whole";
    QTest::newRow("killed before the folder reaches the disk") << "SyncFolder" << 1 << true << "none";
    QTest::newRow("not killed") << "None" << 1 << true << "none";
}

void TestSlotFaults::killedSaveLeavesNoPartialSlotFile()
{
    QFETCH(QString, moment);
    QFETCH(int, nth);
    QFETCH(bool, slotWritten);
    QFETCH(QString, temporary);

    // Slot 0 holds a character and a folder stands under the name of slot 1,
    // so that the save tries slot 1 in vain before it writes slot 2.
    const QByteArray first = bytesOf({QStringLiteral("Erster")});
    QCOMPARE(SaveChar(program, recordOf({QStringLiteral("Erster")})).slot, 0);
    QVERIFY(QDir(program).mkdir(slotFileName(1)));
    const QByteArray whole = bytesOf(ingrid);

    QProcess child;
    child.start(QStringLiteral(OSTREL_SAVE_AND_DIE),
                QStringList{program, moment, QString::number(nth)} + ingrid);
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    QCOMPARE(child.readAllStandardError(), QByteArray()); // nothing went wrong before the end
    if (moment == QLatin1String("None")) {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput(), QByteArray("2\n"));
    } else {
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
#ifdef Q_OS_UNIX
        QCOMPARE(child.exitCode(), SIGKILL);
#elif defined(Q_OS_WIN)
        QCOMPARE(quint32(child.exitCode()), 0xC000013Au); // as ostrel_save_and_die ends itself
#endif
    }

    // Slot files are whole or absent; the only other thing left is the temporary file.
    QMap<QString, QByteArray> after = folderSnapshot(program);
    QCOMPARE(after.take(slotFileName(0)), first);
    QCOMPARE(after.take(slotFileName(1)), QByteArray("<folder>"));
    if (slotWritten) {
        QCOMPARE(after.take(slotFileName(2)), whole);
    }
    for (int slot = 0; slot < slotCount; ++slot) {
        QVERIFY2(!after.contains(slotFileName(slot)), qPrintable(slotFileName(slot)));
    }
    if (temporary == QLatin1String("none")) {
        QCOMPARE(after.keys(), QStringList());
    } else {
        QCOMPARE(after.size(), 1);
        const QByteArray left = temporary == QLatin1String("empty")  ? QByteArray()
                                : temporary == QLatin1String("half") ? whole.first(whole.size() / 2)
                                                                     : whole;
        QCOMPARE(after.first(), left);
    }

    // Only whole characters are listed; the temporary file is none of them.
    QStringList listed;
    for (const ListedChar& character : ListChars(program)) {
        listed.append(QStringLiteral("%1 %2").arg(character.slot).arg(character.name));
    }
    const QStringList wholeCharacters =
        slotWritten ? QStringList{"0 Erster", "2 Ingrid Weißhaupt"} : QStringList{"0 Erster"};
    QCOMPARE(listed, wholeCharacters);

    // The next save goes to the lowest free slot and leaves the rest alone.
    const QMap<QString, QByteArray> leftBehind = folderSnapshot(program);
    const QStringList next = {QStringLiteral("Nächster"), QStringLiteral("12")};
    const SaveResult saved = SaveChar(program, recordOf(next));
    QCOMPARE(saved.error, SaveError::None);
    const int expectedSlot = slotWritten ? 3 : 2;
    QCOMPARE(saved.slot, expectedSlot);
    QMap<QString, QByteArray> afterNext = folderSnapshot(program);
    QCOMPARE(afterNext.take(slotFileName(expectedSlot)), bytesOf(next));
    QCOMPARE(afterNext, leftBehind);
}

void TestSlotFaults::killedSavesLeaveNothingForLong()
{
    // Four saves killed at different moments leave four temporary files.
    const QStringList moments = {"Write", "HalfWritten", "Sync", "Link"};
    for (const QString& moment : moments) {
        QProcess child;
        child.start(QStringLiteral(OSTREL_SAVE_AND_DIE),
                    QStringList{program, moment, QStringLiteral("1")} + ingrid);
        QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    }
    const QStringList left = QDir(program).entryList(QDir::Files);
    QCOMPARE(left.size(), moments.size());

    // A save soon after keeps them, as they might still be a running save's.
    QCOMPARE(SaveChar(program, recordOf({QStringLiteral("Erster")})).slot, 0);
    QCOMPARE(QDir(program).entryList(QDir::Files), QStringList(left) << slotFileName(0));

    // A minute on, the next save clears them away and leaves the slots alone.
    for (const QString& name : left) {
        QVERIFY(ageEntry(QDir(program).filePath(name), 61));
    }
    QCOMPARE(SaveChar(program, recordOf(ingrid)).slot, 1);
    QMap<QString, QByteArray> after = folderSnapshot(program);
    QCOMPARE(after.take(slotFileName(0)), bytesOf({QStringLiteral("Erster")}));
    QCOMPARE(after.take(slotFileName(1)), bytesOf(ingrid));
    QCOMPARE(after.keys(), QStringList());
}

QTEST_GUILESS_MAIN(TestSlotFaults)
#include "tst_slotfaults.moc"
