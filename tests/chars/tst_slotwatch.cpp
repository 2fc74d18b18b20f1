/*
 * Changes the slot files in a temporary folder while a main window runs on it, and waits for the
 * player menu and an open chooser to show the result. Before each test init() fills slots 1 and 2
 * and starts the window on that folder. Afterwards cleanup() checks that no message box appeared
 * and takes the window down. The tests save, overwrite, rename or remove files and then compare
 * through the QTRY_ macros, which run the event loop while they wait, so that the window gets a
 * chance to notice.
 */
#include "app/frmMain.h"
#include "chars/frmPlayers.h"
#include "chars/slotfiles.h"

#include "characters.h"
#include "dialogwatcher.h"
#include "filefaults.h"
#include "framefixture.h"
#include "messageboxwatcher.h"

#include <QAction>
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

// The caption of each visible player entry, by slot.
using Entries = QMap<int, QString>;

// The player menu and an open chooser follow the slot files while the
// program runs, whoever changes them: a second copy of the program, or the
// user putting back a backup.
class TestSlotWatch : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row as well, so that every row starts from the same two
    // slots.
    void init();
    void cleanup();
    void menuFollowsTheFolder_data();
    void menuFollowsTheFolder();
    void openChooserFollowsTheFolder();
    void changeBeforeTheWindowIsUpIsFollowed();

private:
    // The index is not checked: slot must lie in 0 to slotCount - 1. After main.reset() neither
    // this nor shownEntries() may be called.
    QAction* player(int slot) const { return main->mnPlayer[static_cast<std::size_t>(slot)]; }
    Entries shownEntries() const
    {
        Entries shown;
        for (int slot = 0; slot < slotCount; ++slot) {
            // An action's visibility is its own flag, so the entries can be read without opening
            // the menu.
            if (player(slot)->isVisible()) {
                shown.insert(slot, player(slot)->text());
            }
        }
        return shown;
    }

    // Members are destroyed last to first, so the window goes before the two watchers, and the
    // folder it was started on outlasts it.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MessageBoxWatcher> boxes;
    std::unique_ptr<DialogWatcher> dialogs;
    std::unique_ptr<frmMain> main;
};

namespace {

// Writes the file in place, as a copy over an existing file does.
void writeInPlace(const QString& path, const QStringList& texts)
{
    // The file is closed when it leaves scope, so the whole content is on its way to the disk
    // before the caller goes on. A QVERIFY that fails in here leaves only this helper, not the
    // test that called it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(*formatCharRecord(recordOf(texts))) > 0);
}

} // namespace

void TestSlotWatch::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    boxes = std::make_unique<MessageBoxWatcher>();
    dialogs = std::make_unique<DialogWatcher>();
    saveSlot(folder->path(), 1, {"Erste"});
    saveSlot(folder->path(), 2, {"Zweite"});
    main = startFrame(folder->path());
    QVERIFY(main != nullptr);
    // The starting state is checked too, so that a wait for the changed entries really sees a
    // change.
    QCOMPARE(shownEntries(), (Entries{{1, "Erste"}, {2, "Zweite"}}));
}

void TestSlotWatch::cleanup()
{
    // None of the changes, not even a folder standing in a file's place, may end in a message to
    // the user.
    QVERIFY(boxes->seen().isEmpty());
    // The folder is not reset here; it stays until the next init() puts a new one in its place.
    main.reset();
    dialogs.reset();
    boxes.reset();
}

void TestSlotWatch::menuFollowsTheFolder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<Entries>("shown");
    // The 0 is not handed to SaveChar(): it is the slot the function is expected to pick by itself
    // while 1 and 2 are taken.
    QTest::newRow("saved by another copy") << "save 0" << Entries{{0, "Neu"}, {1, "Erste"}, {2, "Zweite"}};
    QTest::newRow("a backup put back over a slot file")
        << "overwrite 2" << Entries{{1, "Erste"}, {2, "Zurück"}};
    QTest::newRow("a backup put back into a free slot")
        << "restore 7" << Entries{{1, "Erste"}, {2, "Zweite"}, {7, "Zurück"}};
    QTest::newRow("removed from outside") << "remove 1" << Entries{{2, "Zweite"}};
    QTest::newRow("a folder in place of the file") << "folder 2" << Entries{{1, "Erste"}};
    QTest::newRow("every file at once") << "remove all" << Entries{};
}

void TestSlotWatch::menuFollowsTheFolder()
{
    QFETCH(QString, change);
    QFETCH(Entries, shown);
    const QString what = change.section(u' ', 0, 0);
    // "restore 7" gives "restore" and 7. "remove all" has no number, so toInt() gives 0; the
    // remove branch therefore looks at the whole text as well.
    const int slot = change.section(u' ', 1).toInt();
    const QString path = SlotPath(folder->path(), slot);
    if (what == u"save") {
        QCOMPARE(SaveChar(folder->path(), recordOf({"Neu"})).slot, slot);
    } else if (what == u"overwrite") {
        // The names in the folder stay the same here and only the content of one file changes, so
        // a new listing of names alone would show no difference.
        writeInPlace(path, {"Zurück"});
    } else if (what == u"restore") {
        // A backup copied in under another name and then given the slot's.
        const QString copy = QDir(folder->path()).filePath(QStringLiteral("Kopie"));
        writeInPlace(copy, {"Zurück"});
        QVERIFY(QFile::rename(copy, path));
    } else if (what == u"remove") {
        for (int i = 0; i < slotCount; ++i) {
            if (change == u"remove all" || i == slot) {
                // The result is not checked, because "remove all" also tries the free slots, where
                // there is nothing to remove.
                QFile::remove(SlotPath(folder->path(), i));
            }
        }
    } else if (what == u"folder") {
        QVERIFY(QFile::remove(path));
        // The name of slot 2 still exists afterwards, but as a folder; the entry has to go all the
        // same.
        QVERIFY(QDir(folder->path()).mkdir(slotFileName(slot)));
    }
    // Taken after the change and before the wait, so that anything the window writes while it
    // follows shows up as a difference below.
    const QMap<QString, QByteArray> files = folderSnapshot(folder->path());
    QTRY_COMPARE(shownEntries(), shown);
    // Following the folder only looks at it.
    QCOMPARE(folderSnapshot(folder->path()), files);
    // The player sheet must not be created just because the menu was brought up to date.
    QCOMPARE(main->findChild<frmPlayers*>(), nullptr);
}

void TestSlotWatch::openChooserFollowsTheFolder()
{
    QVERIFY(openThroughMenu(*main, QStringLiteral("mnPlayers"), QStringLiteral("frmPlayers")) != nullptr);
    auto* sheet = main->findChild<frmPlayers*>();
    QStringList namesWhileOpen;
    // Queued before the click on cmdLoad, since that click opens the chooser and the handler has
    // to work on it while it is open.
    dialogs->queue([&](QDialog& dialog) {
        auto* names = dialog.findChild<QListWidget*>(QStringLiteral("lstChars"));
        auto* files = dialog.findChild<QListWidget*>(QStringLiteral("lstCharFile"));
        // Joins the same row of both lists, so the comparison also fails when names and files fall
        // out of step. The folder part of the path is dropped: "Erste char1.dat".
        const auto listed = [names, files] {
            QStringList rows;
            for (int row = 0; row < names->count(); ++row) {
                rows.append(names->item(row)->text() + u' ' + QFileInfo(files->item(row)->text()).fileName());
            }
            return rows;
        };
        QCOMPARE(listed(), (QStringList{"Erste char1.dat", "Zweite char2.dat"}));
        names->setCurrentRow(1); // chosen with the keyboard, not yet taken

        saveSlot(folder->path(), 5, {"Fünfte"});
        QTRY_COMPARE(listed(), (QStringList{"Erste char1.dat", "Zweite char2.dat", "Fünfte char5.dat"}));
        QFile::remove(SlotPath(folder->path(), 1));
        QTRY_COMPARE(listed(), (QStringList{"Zweite char2.dat", "Fünfte char5.dat"}));
        // The row that was chosen still names the same character.
        QCOMPARE(names->currentItem()->text(), QStringLiteral("Zweite"));
        namesWhileOpen = listed();
        // Row 1 is Fünfte by now, not the selected Zweite, so the path checked at the end has to
        // be that of slot 5.
        doubleClickRow(QStringLiteral("lstChars"), 1)(dialog);
    });
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("cmdLoad")), Qt::LeftButton);
    QCOMPARE(dialogs->seen(), QStringList{"frmOpen"});
    // A comparison that fails inside the handler only leaves the handler. The two names are stored
    // near its end, so their count shows that it got that far.
    QCOMPARE(namesWhileOpen.size(), 2);
    QCOMPARE(main->g_strChar, SlotPath(folder->path(), 5));
    QCOMPARE(sheet->txtName->text(), QStringLiteral("Fünfte"));
    QTRY_COMPARE(shownEntries(), (Entries{{2, "Zweite"}, {5, "Fünfte"}}));
}

void TestSlotWatch::changeBeforeTheWindowIsUpIsFollowed()
{
    // The watch begins once the window has been painted; what changed
    // between the first listing and then still shows.
    main.reset();
    // This window is built here without startFrame(), so that a file can be saved between its
    // construction and show().
    frmMain early(folder->path());
    saveSlot(folder->path(), 5, {"Dazwischen"});
    QVERIFY(!early.mnPlayer[5]->isVisible());
    early.show();
    QVERIFY(QTest::qWaitForWindowExposed(&early));
    QTRY_VERIFY(early.mnPlayer[5]->isVisible());
    QCOMPARE(early.mnPlayer[5]->text(), QStringLiteral("Dazwischen"));

    // And from then on the watch follows.
    QVERIFY(QFile::remove(SlotPath(folder->path(), 1)));
    // Slot 1 still holds the file from init(), as main.reset() took away only the window.
    QTRY_VERIFY(!early.mnPlayer[1]->isVisible());
}

QTEST_MAIN(TestSlotWatch)
#include "tst_slotwatch.moc"
