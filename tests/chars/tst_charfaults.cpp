/*
 * Works the character sheet through its buttons and the player menu while the slot files beneath
 * it are locked, replaced, cut short or removed. A test writes its slot files, starts the main
 * window on that folder, causes the failure and then compares four things: the message boxes, the
 * folder's contents, the sheet and the menu entries. Choices in the chooser and answers to
 * questions are queued before the click, because the click returns only after the modal dialogs it
 * opened have closed. Taking the boxes empties the list, so a later check in the same test sees
 * only newer ones.
 */
#include "app/frmMain.h"
#include "chars/frmPlayers.h"
#include "chars/slotfiles.h"

#include "characters.h"
#include "deletequestion.h"
#include "dialogwatcher.h"
#include "filefaults.h"
#include "framefixture.h"
#include "messageboxwatcher.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// The character window when the file system fails under it: a folder that
// refuses writing, files that vanish between a look and the use, strangers
// under slot names, a write that stops part of the way, and a slot emptied
// from outside while the program runs.
class TestCharFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveIntoAReadOnlyFolder();
    void deleteFromAReadOnlyFolder();
    void characterVanishesAfterTheChooser_data();
    void characterVanishesAfterTheChooser();
    void slotNameTakenByAStranger_data();
    void slotNameTakenByAStranger();
    void unreadableCharacterCanBeDeleted_data();
    void unreadableCharacterCanBeDeleted();
    void writeStopsPartWay_data();
    void writeStopsPartWay();
    void slotDeletedFromOutsideIsSavedAgain();

private:
    void startMain();
    void openSheet();
    // Looked up anew on each call and null when there is no such window. The two helpers below use
    // the result unchecked, so openSheet has to come first.
    frmPlayers* sheet() const { return main->findChild<frmPlayers*>(QStringLiteral("frmPlayers")); }
    QLineEdit* box(const char* name) const { return sheet()->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) const
    {
        return sheet()->findChild<QPushButton*>(QLatin1String(name));
    }
    QAction* player(int slot) const { return main->mnPlayer[static_cast<std::size_t>(slot)]; }
    QString slotPath(int slot) const { return SlotPath(program, slot); }
    // One character saved in slot 0, and the sheet filled with another one
    // that the game master is about to save.
    void fillSheetBesideOneCharacter()
    {
        // Written before the window starts, because the menu is filled from the slot files at
        // start-up. Slot 1 is then the first free one, where the next save belongs.
        saveSlot(program, 0, {QStringLiteral("Erster")});
        startMain();
        openSheet();
        fillSheet(ingrid);
    }
    // Sets the 24 boxes in file order, the missing ones empty.
    void fillSheet(const QStringList& texts)
    {
        const CharRecord record = recordOf(texts);
        // Relies on boxNames listing the boxes in the order of the record's fields. As the missing
        // texts are set too, fillSheet({}) clears the whole sheet.
        for (std::size_t i = 0; i < record.size(); ++i) {
            sheet()->findChild<QLineEdit*>(boxNames[qsizetype(i)])->setText(record[i]);
        }
    }

    std::unique_ptr<QTemporaryDir> base;
    // The folder inside base that holds the slot files; main is started on it.
    QString program;
    std::unique_ptr<MessageBoxWatcher> boxes;
    std::unique_ptr<DialogWatcher> dialogs;
    std::unique_ptr<frmMain> main;
};

void TestCharFaults::init()
{
    // Runs before each test and each data row, so no row sees the files of another.
    base = std::make_unique<QTemporaryDir>();
    QVERIFY(base->isValid());
    program = makeProgramFolder(base->path());
    QVERIFY(!program.isEmpty());
    boxes = std::make_unique<MessageBoxWatcher>();
    dialogs = std::make_unique<DialogWatcher>();
}

void TestCharFaults::cleanup()
{
    // The window goes first, while both watchers still exist. The folder stays until the next init
    // replaces it or the test object ends, so it outlasts the window that works in it.
    main.reset();
    dialogs.reset();
    boxes.reset();
}

void TestCharFaults::startMain()
{
    // Without this the new window would be built while the old one still stood, since the
    // assignment below destroys the old one only after startFrame has returned.
    main.reset();
    main = startFrame(program);
    QVERIFY(main != nullptr);
}

void TestCharFaults::openSheet()
{
    QVERIFY(openThroughMenu<frmPlayers>(*main, QStringLiteral("mnPlayers"), QStringLiteral("frmPlayers")) !=
            nullptr);
}

void TestCharFaults::saveIntoAReadOnlyFolder()
{
    fillSheetBesideOneCharacter();
    const QMap<QString, QByteArray> before = folderSnapshot(program);
    {
        // The lock covers just the click and ends with this block; the checks below look at the
        // folder afterwards.
        const LockedFolder locked(program);
        QVERIFY(locked.applied());
        // Skipped before the click: where the lock cannot keep the program from writing, the save
        // would succeed and the test would fail for the wrong reason.
        if (const char* why = locked.skipReason()) {
            QSKIP(why);
        }
        QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    }
    QCOMPARE(boxes->take(),
             describedBoxes({okBox(QMessageBox::Critical, QStringLiteral("Charakter speichern"),
                                   QStringLiteral("Der Charakter wurde nicht gespeichert. In den Ordner „%1“ "
                                                  "kann nicht geschrieben werden.")
                                       .arg(QDir::toNativeSeparators(program)))}));
    // Equal snapshots show two things at once: slot 0 still has its bytes, and no file for the new
    // character was left behind.
    QCOMPARE(folderSnapshot(program), before);
    // The typed character exists nowhere but in the sheet now, so a failed save must not clear it.
    QCOMPARE(box("txtName")->text(), ingrid[0]);
    QVERIFY(player(0)->isVisible());
    QVERIFY(!player(1)->isVisible());
}

void TestCharFaults::deleteFromAReadOnlyFolder()
{
    saveSlot(program, 0, {QStringLiteral("Erster")});
    saveSlot(program, 1, ingrid);
    startMain();
    openSheet();
    const QMap<QString, QByteArray> before = folderSnapshot(program);
    {
        const LockedFolder locked(program);
        QVERIFY(locked.applied());
        if (const char* why = locked.skipReason()) {
            QSKIP(why);
        }
        // The number is a row of the chooser, not a slot. Here they agree because the slots are
        // filled from 0 without a gap.
        dialogs->queue(doubleClickRow(QStringLiteral("lstChars"), 1));
        boxes->queueAnswer(QMessageBox::Yes);
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    }
    // The order matters: the question comes first, and the failure is reported only after it was
    // answered with yes.
    QCOMPARE(boxes->take(),
             describedBoxes(
                 {deleteQuestion,
                  okBox(QMessageBox::Critical, QStringLiteral("Charakter löschen"),
                        QStringLiteral("Die Datei „%1“ konnte nicht gelöscht werden. Der Charakter bleibt "
                                       "gespeichert.")
                            .arg(slotPath(1)))}));
    QCOMPARE(folderSnapshot(program), before);
    // The sheet still shows the character that stays.
    QCOMPARE(textsOf(sheet()->record()), ingrid);
    // Nothing was typed or loaded before the click, so it was the delete command that put the
    // chosen character into the sheet and its path here. A failed deletion must undo neither.
    QCOMPARE(main->g_strChar, slotPath(1));
    QVERIFY(player(0)->isVisible());
    QVERIFY(player(1)->isVisible());
}

void TestCharFaults::characterVanishesAfterTheChooser_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("instead"); // what stands under the slot name afterwards
    QTest::addColumn<bool>("whileAsked"); // gone while the question is open, not the chooser
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // %1 is the slot path

    // The data function runs before init has made a folder, so the texts keep their %1 and the
    // test fills in the slot path.
    const QString gone = QStringLiteral("Die Datei „%1“ ist nicht mehr vorhanden. ");
    const QString unreadable = QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. ");
    const QString notLoaded = QStringLiteral("Der Charakter kann nicht geladen werden.");
    const QString noCharacter = QStringLiteral("„%1“ ist keine Charakterdatei. Es wird nichts gelöscht.");
    QTest::newRow("load after it vanished while the chooser was open")
        << "cmdLoad" << "nothing" << false << "Charakter laden" << gone + notLoaded;
    QTest::newRow("delete after it vanished while the chooser was open")
        << "cmdDelete" << "nothing" << false << "Charakter löschen"
        << gone + QStringLiteral("Der Charakter ist bereits gelöscht.");
    // Title and text stay empty because no box is expected after the question: the file is gone,
    // which is what the answer asked for.
    QTest::newRow("delete after it vanished while the question was open")
        << "cmdDelete" << "nothing" << true << QString() << QString();
    QTest::newRow("load after it became a folder") << "cmdLoad" << "folder" << false << "Charakter laden"
                                                   << unreadable + notLoaded;
    QTest::newRow("delete after it became a folder")
        << "cmdDelete" << "folder" << false << "Charakter löschen" << noCharacter;
#ifdef Q_OS_UNIX
    // Opening a pipe for reading normally waits for a writer. There is none here, so a load that
    // simply opened the file would hang instead of giving this message.
    QTest::newRow("load after it became a pipe") << "cmdLoad" << "pipe" << false << "Charakter laden"
                                                 << unreadable + notLoaded;
    QTest::newRow("delete after it became a pipe")
        << "cmdDelete" << "pipe" << false << "Charakter löschen" << noCharacter;
#endif
}

void TestCharFaults::characterVanishesAfterTheChooser()
{
    QFETCH(QString, command);
    QFETCH(QString, instead);
    QFETCH(bool, whileAsked);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // The victim, slot 2, has neighbours on both sides, so acting on the wrong slot would show in
    // the files. With slots 0 to 3 filled, row 2 of the chooser is slot 2.
    for (int slot = 0; slot < 4; ++slot) {
        saveSlot(program, slot, slot == 2 ? ingrid : QStringList{QStringLiteral("Slot %1").arg(slot)});
    }
    startMain();
    openSheet();
    // Texts that no file holds, so a load that wrongly touched the sheet would be noticed.
    fillSheet({QStringLiteral("getippt"), QStringLiteral("9")});
    const QStringList typed = textsOf(sheet()->record());
    QMap<QString, QByteArray> expectedFiles = folderSnapshot(program);
    expectedFiles.remove(slotFileName(2));

    // Removes the file of slot 2 and, if the row says so, puts a folder or a pipe under the same
    // name.
    const auto vanish = [&] {
        QVERIFY(QFile::remove(slotPath(2)));
        if (instead == QLatin1String("folder")) {
            QVERIFY(QDir(program).mkdir(slotFileName(2)));
        }
#ifdef Q_OS_UNIX
        if (instead == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(slotPath(2)).constData(), 0644), 0);
        }
#endif
    };
    // Runs with the chooser already open, so the list still offers the character whose file
    // disappears just before the double click picks it.
    dialogs->queue([&](QDialog& dialog) {
        if (!whileAsked) {
            vanish();
        }
        doubleClickRow(QStringLiteral("lstChars"), 2)(dialog);
    });
    // Here the chooser still finds the file; it goes while the question is open, after the
    // character was picked and before the yes takes effect.
    if (whileAsked) {
        boxes->whileOpen = [&](const SeenMessageBox&) { vanish(); };
        boxes->queueAnswer(QMessageBox::Yes);
    }
    QTest::mouseClick(button(qPrintable(command)), Qt::LeftButton);
    QCOMPARE(dialogs->seen(), QStringList{"frmOpen"});

    if (whileAsked) {
        // The character is gone, as the user wanted: no further word.
        QCOMPARE(boxes->take(), describedBoxes({deleteQuestion}));
        QCOMPARE(textsOf(sheet()->record()), QStringList(24, QString()));
        QVERIFY(main->g_strChar.isEmpty());
    } else {
        QCOMPARE(boxes->take(), describedBoxes({okBox(QMessageBox::Warning, title, text.arg(slotPath(2)))}));
        QCOMPARE(textsOf(sheet()->record()), typed);
    }
    QMap<QString, QByteArray> files = folderSnapshot(program);
    // take also removes the stranger from the map, so the comparison below covers just the other
    // three slots.
    if (instead != QLatin1String("nothing")) {
        // A stranger under the slot name is left where it stands.
        QCOMPARE(files.take(slotFileName(2)), instead == QLatin1String("folder") ? "<folder>" : "<special>");
        expectedFiles.remove(slotFileName(2));
    }
    QCOMPARE(files, expectedFiles);
    for (int slot = 0; slot < 4; ++slot) {
        // Slots 0, 1 and 3 stay visible in all rows. Slot 2 loses its entry when nothing stands
        // under its name; with a folder or pipe there the entry remains, as nothing was deleted.
        QCOMPARE(player(slot)->isVisible(), slot != 2 || instead != QLatin1String("nothing"));
    }
}

void TestCharFaults::slotNameTakenByAStranger_data()
{
    QTest::addColumn<QString>("stranger");
    QTest::addColumn<bool>("listed");   // whether the player menu shows slot 0
    QTest::addColumn<int>("savedSlot"); // where the sheet is saved
    QTest::newRow("a folder") << "folder" << false << 1;
    // Where letter case counts, the capitals are a different file: it is not listed, and slot 0 is
    // still free for the save.
    QTest::newRow("a file in capitals") << "capitals" << false << 0;
#ifdef Q_OS_UNIX
    // Asking whether a dangling link exists gives no, as the question follows the link. The name
    // is taken all the same, so the save has to move on to slot 1.
    QTest::newRow("a symbolic link to nowhere") << "dangling link" << false << 1;
    QTest::newRow("a file without read permission") << "unreadable" << true << 1;
#endif
}

void TestCharFaults::slotNameTakenByAStranger()
{
    QFETCH(QString, stranger);
    QFETCH(bool, listed);
    QFETCH(int, savedSlot);
    const QString slot0 = QDir(program).filePath(slotFileName(0));
    // Declared outside the branches so that the file stays closed until the test ends, not just
    // until its branch does.
    std::unique_ptr<ScopedPermissions> closed;
    if (stranger == QLatin1String("folder")) {
        QVERIFY(QDir(program).mkdir(slotFileName(0)));
    } else if (stranger == QLatin1String("capitals")) {
        QFile file(QDir(program).filePath(QStringLiteral("CHAR0.DAT")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*formatCharRecord(recordOf({QStringLiteral("Gross")})));
    } else if (stranger == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(QDir(program).filePath(QStringLiteral("nirgends.dat")), slot0));
    } else {
        saveSlot(program, 0, {QStringLiteral("Verschlossen")});
        closed = std::make_unique<ScopedPermissions>(slot0, QFileDevice::Permissions{});
        QVERIFY(closed->applied());
    }
    // Where case is ignored both names find the same entry, and there is no stranger to test.
    if (QFileInfo::exists(QDir(program).filePath(QStringLiteral("CHAR0.DAT"))) && QFileInfo::exists(slot0)) {
        QSKIP("letter case is ignored here: the capitals are the slot file");
    }
    const QMap<QString, QByteArray> before = folderSnapshot(program);
    {
        // Root may read a file whatever its permission bits say, so the window has to run as an
        // ordinary user for the closed file to be unreadable.
        const Unprivileged user(program);
        if (!user.active()) {
            QSKIP("cannot act as an ordinary user here");
        }
        startMain();
        QCOMPARE(player(0)->isVisible(), listed);
        if (listed) {
            QCOMPARE(player(0)->text(), QString()); // an unreadable file has no name to show
        }

        openSheet();
        fillSheet({QStringLiteral("Neu"), QStringLiteral("10")});
        QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
        // A taken name is no error for the user: the save goes to the next free slot without a
        // word.
        QCOMPARE(boxes->take(), QStringList());
        QVERIFY(player(savedSlot)->isVisible());
        QCOMPARE(player(savedSlot)->text(), QStringLiteral("Neu"));

        // Only the unreadable file has an entry in the menu that could be triggered.
        if (listed) {
            fillSheet({QStringLiteral("getippt")});
            player(0)->trigger();
            QCOMPARE(boxes->take(),
                     describedBoxes({okBox(QMessageBox::Warning, QStringLiteral("Charakter laden"),
                                           QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. Der "
                                                          "Charakter kann nicht geladen werden.")
                                               .arg(slotPath(0)))}));
            QCOMPARE(box("txtName")->text(), QStringLiteral("getippt"));
            QVERIFY(player(0)->isVisible());
        }
    }
    // With the newly saved slot taken out, the rest must equal the earlier snapshot, so the
    // stranger was neither replaced nor changed.
    QMap<QString, QByteArray> after = folderSnapshot(program);
    QCOMPARE(after.take(slotFileName(savedSlot)),
             *formatCharRecord(recordOf({QStringLiteral("Neu"), QStringLiteral("10")})));
    QCOMPARE(after, before);
    // Writing through the link would have created its target.
    if (stranger == QLatin1String("dangling link")) {
        QVERIFY(!QFileInfo::exists(QDir(program).filePath(QStringLiteral("nirgends.dat"))));
    }
}

void TestCharFaults::unreadableCharacterCanBeDeleted_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("yes removes the file") << int(QMessageBox::Yes) << true;
    QTest::newRow("no keeps it") << int(QMessageBox::No) << false;
    QTest::newRow("cancel keeps it") << int(QMessageBox::Cancel) << false;
}

void TestCharFaults::unreadableCharacterCanBeDeleted()
{
    QFETCH(int, answer);
    QFETCH(bool, removed);
#ifdef Q_OS_WIN
    // No permission bit keeps a user from reading a file here, and a file
    // that another program holds without sharing cannot be deleted either:
    // tst_slotfaults reads such a file.
    QSKIP("a file is unreadable on Windows only while another program holds it, which also keeps it");
#endif
    saveSlot(program, 0, {QStringLiteral("Erster")});
    saveSlot(program, 1, {QStringLiteral("Verschlossen")});
    const ScopedPermissions closed(slotPath(1), QFileDevice::Permissions{});
    QVERIFY(closed.applied());
    // Taken before the window starts; only a yes may make the folder differ from it, by exactly
    // slot 1.
    QMap<QString, QByteArray> expectedFiles = folderSnapshot(program);
    if (removed) {
        expectedFiles.remove(slotFileName(1));
    }
    {
        const Unprivileged user(program);
        if (!user.active()) {
            QSKIP("cannot act as an ordinary user here");
        }
        startMain();
        QVERIFY(player(1)->isVisible());
        openSheet();
        fillSheet({QStringLiteral("getippt"), QStringLiteral("9")});
        const QStringList typed = textsOf(sheet()->record());

        // The expected caption is itself empty, so an empty start value could not tell a nameless
        // row from a chooser that never opened.
        QString listed = QStringLiteral("<no chooser>");
        dialogs->queue([&](QDialog& dialog) {
            listed = dialog.findChild<QListWidget*>(QStringLiteral("lstChars"))->item(1)->text();
            doubleClickRow(QStringLiteral("lstChars"), 1)(dialog);
        });
        boxes->queueAnswer(static_cast<QMessageBox::StandardButton>(answer));
        QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
        QCOMPARE(listed, QString()); // the chooser has no name to show for it
        QCOMPARE(
            boxes->take(),
            describedBoxes({askedToDelete(QStringLiteral("Die Datei „%1“ kann nicht gelesen werden, der Name "
                                                         "des Charakters ist unbekannt. Soll der Charakter "
                                                         "dieses Speicherplatzes wirklich gelöscht werden?")
                                              .arg(slotPath(1)))}));
        // The sheet never showed that character and keeps what was typed.
        QCOMPARE(textsOf(sheet()->record()), typed);
        // Unless the file is removed, the path of the chosen slot is kept here even though its
        // character could not be shown in the sheet.
        QCOMPARE(main->g_strChar, removed ? QString() : slotPath(1));
        QVERIFY(player(0)->isVisible());
        QCOMPARE(player(1)->isVisible(), !removed);
    }
    QCOMPARE(folderSnapshot(program), expectedFiles);
}

void TestCharFaults::writeStopsPartWay_data()
{
    QTest::addColumn<qint64>("room"); // the bytes a file may still take
    // The first row fails before anything is stored, the second after 40 bytes, when there is a
    // partial file to clear away.
    QTest::newRow("not a byte") << qint64(0);
    QTest::newRow("the first two lines") << qint64(40);
}

void TestCharFaults::writeStopsPartWay()
{
    QFETCH(qint64, room);
    fillSheetBesideOneCharacter();
    const QMap<QString, QByteArray> before = folderSnapshot(program);
    {
        // The limit holds for this block only, so the second save further down can write freely.
        const FileSizeLimit limit(room);
        if (!limit.active()) {
            QSKIP("cannot limit the size of files here");
        }
        QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    }
    QCOMPARE(boxes->take(),
             describedBoxes({okBox(QMessageBox::Critical, QStringLiteral("Charakter speichern"),
                                   QStringLiteral("Der Charakter wurde nicht gespeichert. Die Datei konnte "
                                                  "nicht geschrieben werden."))}));
    // In the row with 40 bytes this also shows that the begun file is gone; a cut-off character
    // must not remain in slot 1.
    QCOMPARE(folderSnapshot(program), before);
    QVERIFY(!player(1)->isVisible());
    QCOMPARE(box("txtName")->text(), ingrid[0]);

    // With room again the same sheet is saved whole.
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    // Nothing was typed in between: the second click saves what the failed one left in the sheet,
    // and slot 1 is still the first free slot.
    QCOMPARE(boxes->take(), QStringList());
    QCOMPARE(textsOf(ReadChar(slotPath(1)).record), ingrid);
    QCOMPARE(player(1)->text(), ingrid[0]);
}

void TestCharFaults::slotDeletedFromOutsideIsSavedAgain()
{
    for (int slot = 0; slot < 5; ++slot) {
        saveSlot(program, slot, {QStringLiteral("Slot %1").arg(slot)});
    }
    startMain();
    // Leaves a gap between filled slots: 0, 1, 3 and 4 are taken on the disk, while the menu still
    // shows five characters.
    QVERIFY(QFile::remove(slotPath(2)));
    QCOMPARE(player(2)->text(), QStringLiteral("Slot 2")); // the menu has not looked again yet
    const QMap<QString, QByteArray> before = folderSnapshot(program);

    openSheet();
    fillSheet({QStringLiteral("Neue Zweite"), QStringLiteral("14")});
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    QCOMPARE(boxes->take(), QStringList());
    QMap<QString, QByteArray> after = folderSnapshot(program);
    // The save must go by the files, not by the menu: it fills the gap at 2, although the menu
    // would suggest slot 5.
    QCOMPARE(after.take(slotFileName(2)),
             *formatCharRecord(recordOf({QStringLiteral("Neue Zweite"), QStringLiteral("14")})));
    QCOMPARE(after, before);
    // Entries 0 to 4 are visible and the rest hidden, so no sixth character was added.
    for (int slot = 0; slot < slotCount; ++slot) {
        QCOMPARE(player(slot)->isVisible(), slot < 5);
    }
    QCOMPARE(player(2)->text(), QStringLiteral("Neue Zweite"));

    // Cleared first, so the texts checked below can only come from the file that the menu entry
    // loads.
    fillSheet({});
    player(2)->trigger();
    QCOMPARE(boxes->take(), QStringList());
    QCOMPARE(box("txtName")->text(), QStringLiteral("Neue Zweite"));
    QCOMPARE(box("txtST")->text(), QStringLiteral("14"));
}

QTEST_MAIN(TestCharFaults)
#include "tst_charfaults.moc"
