/*
 * Loads Qt's German catalogue and checks that texts made by Qt itself come out in German: message
 * box buttons, the system menu of a sub-window and the context menu of a text box. The catalogue
 * is loaded once for the whole run and is state shared by the tests, so the test that tries other
 * folders loads the usual one again at its end. Menus are read by a timer while they are open. The
 * tests that start the main window share one temporary folder, which cleanup() empties after each
 * test.
 */
#include "app/frmMain.h"
#include "app/toolkittexts.h"
#include "chars/slotfiles.h"

#include "characters.h"
#include "deletequestion.h"
#include "dialogwatcher.h"
#include "framefixture.h"
#include "messageboxwatcher.h"
#include "taskwindows.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The toolkit's own texts, where the game master meets them, are German:
// the buttons of a question, the system menu of a sub-window, the context
// menu of a text box.
class TestToolkitTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void catalogueIsLookedForBesideTheProgramFirst();
    void firstFolderThatHoldsTheCatalogueCounts_data();
    void firstFolderThatHoldsTheCatalogueCounts();
    void deleteQuestionAnswersInGerman();
    void systemMenuIsGerman_data();
    void systemMenuIsGerman();
    void contextMenuOfATextBoxIsGerman();

private:
    QTemporaryDir folder;
};

namespace {

QString systemCatalogue()
{
    // Built in the same way as the path that loadToolkitTranslations() is expected to return,
    // since the tests compare the two as strings.
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_de.qm"));
}

// The texts of the visible entries of the popup menu that the action opens,
// read while it is open, as far as the tab before a shortcut; none when no
// menu came.
QStringList entriesOfPopup(const std::function<void()>& open)
{
    QStringList entries;
    bool seen = false;
    // A timer reads the menu because open() may not return until the menu closes; the timer also
    // fires in an event loop that the menu runs itself. If open() returns at once, the wait
    // further down keeps the timer going.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu up yet the next tick, 5 ms later, looks again. Once a menu has been read,
        // further ticks do nothing, so the entries are not added twice.
        if (menu == nullptr || seen) {
            return;
        }
        seen = true;
        for (const QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator()) {
                // "&Kopieren" followed by a tab and a shortcut becomes "&Kopieren"; a text without
                // a tab stays whole. The ampersand is kept, so the expected texts must carry it
                // too. Disabled entries are read as well, as only visibility is asked for.
                entries << action->text().section(QLatin1Char('\t'), 0, 0);
            }
        }
        // Closing the menu lets an open() that is waiting on it return, and leaves no popup behind
        // for the next test.
        menu->close();
    });
    poll.start();
    open();
    if (!QTest::qWaitFor([&seen] { return seen; }, 2000)) {
        return {};
    }
    return entries;
}

} // namespace

void TestToolkitTexts::initTestCase()
{
    // A failure here keeps the test functions from running, as their German texts depend on this
    // file.
    QVERIFY2(QFileInfo::exists(systemCatalogue()), "Qt's German catalogue is not installed (qt6-translations-l10n)");
    // As main() does, before the first window.
    QCOMPARE(loadToolkitTranslations(), systemCatalogue());
}

void TestToolkitTexts::cleanup()
{
    // A character saved by one test would otherwise be in the folder when the next main window
    // starts on it.
    for (const QString& file : QDir(folder.path()).entryList(QDir::Files)) {
        QFile::remove(QDir(folder.path()).filePath(file));
    }
}

void TestToolkitTexts::catalogueIsLookedForBesideTheProgramFirst()
{
    const QStringList folders = toolkitTranslationFolders();
    // The order matters, since the first folder that holds the catalogue wins.
    QCOMPARE(folders, (QStringList{QCoreApplication::applicationDirPath(),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)}));
}

void TestToolkitTexts::firstFolderThatHoldsTheCatalogueCounts_data()
{
    QTest::addColumn<bool>("besideTheProgram");
    QTest::addColumn<bool>("inTheSystem");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("yes");
    // Both folders get copies of the same file, so "&Ja" cannot tell which one was loaded; only
    // the returned path can.
    QTest::newRow("beside the program and in the system") << true << true << "beside" << "&Ja";
    QTest::newRow("beside the program only, as from an unpacked package") << true << false << "beside" << "&Ja";
    QTest::newRow("in the system only") << false << true << "system" << "&Ja";
    // German is already loaded when this row runs, so "&Yes" also requires that a search without a
    // find takes the earlier catalogue out again.
    QTest::newRow("nowhere: the toolkit stays English") << false << false << "" << "&Yes";
}

void TestToolkitTexts::firstFolderThatHoldsTheCatalogueCounts()
{
    QFETCH(bool, besideTheProgram);
    QFETCH(bool, inTheSystem);
    QFETCH(QString, loaded);
    QFETCH(QString, yes);
    // Both folders exist in each row, so a missing catalogue means an empty folder and not a
    // missing one.
    QTemporaryDir beside;
    QTemporaryDir system;
    const QString name = QStringLiteral("qtbase_de.qm");
    if (besideTheProgram) {
        QVERIFY(QFile::copy(systemCatalogue(), QDir(beside.path()).filePath(name)));
    }
    if (inTheSystem) {
        QVERIFY(QFile::copy(systemCatalogue(), QDir(system.path()).filePath(name)));
    }
    const QString expected = loaded == QStringLiteral("beside")   ? QDir(beside.path()).filePath(name)
                             : loaded == QStringLiteral("system") ? QDir(system.path()).filePath(name)
                                                                  : QString();
    QCOMPARE(loadToolkitTranslations({beside.path(), system.path()}), expected);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
    // Back to what the program loads, for the tests that follow.
    QCOMPARE(loadToolkitTranslations(), systemCatalogue());
}

void TestToolkitTexts::deleteQuestionAnswersInGerman()
{
    QVERIFY(SaveChar(folder.path(), recordOf(ingrid)).error == SaveError::None);
    MessageBoxWatcher boxes;
    DialogWatcher dialogs;
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    QWidget* sheet = openThroughMenu(*main, QStringLiteral("mnPlayers"), QStringLiteral("frmPlayers"));
    QVERIFY(sheet != nullptr);
    // The choice of the row and the answer are queued before the click, because the click goes
    // through the chooser and the question before it returns.
    dialogs.queue(doubleClickRow(QStringLiteral("lstChars"), 0));
    boxes.queueAnswer(QMessageBox::No);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("cmdDelete")), Qt::LeftButton);

    QCOMPARE(describedBoxes(boxes.seen()), describedBoxes({deleteQuestion}));
    // The button texts are compared without the ampersand that marks the shortcut letter, which
    // the catalogue's own "&Ja" has.
    const QMap<QMessageBox::StandardButton, QString> german = {
        {QMessageBox::Yes, QStringLiteral("Ja")},
        {QMessageBox::No, QStringLiteral("Nein")},
        {QMessageBox::Cancel, QStringLiteral("Abbrechen")},
    };
    QCOMPARE(boxes.seen().front().buttonTexts, german);
    QVERIFY(QFileInfo::exists(SlotPath(folder.path(), 0))); // "Nein" keeps the character
}

void TestToolkitTexts::systemMenuIsGerman_data()
{
    addTaskWindowRows();
}

void TestToolkitTexts::systemMenuIsGerman()
{
    QFETCH(QString, entryName);
    QFETCH(QString, windowName);
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    QWidget* opened = openThroughMenu(*main, entryName, windowName);
    QVERIFY(opened != nullptr);
    // The lookup gives the window's content; the system menu belongs to the sub-window around it.
    auto* sub = qobject_cast<QMdiSubWindow*>(opened->parentWidget());
    QVERIFY(sub != nullptr);
    const QStringList entries = entriesOfPopup([sub] { sub->showSystemMenu(); });
    // Which entries a fixed window offers is the frame's business; whatever
    // it offers is German.
    const QStringList german = {"Wieder&herstellen", "Ver&schieben", "&Größe",       "M&inimieren",
                                "Ma&ximieren",       "Im &Vordergrund bleiben",      "Schl&ießen"};
    QVERIFY(!entries.isEmpty());
    for (const QString& text : entries) {
        QVERIFY2(german.contains(text), qPrintable(text));
    }
    // The loop above accepts any selection from the list, so these two entries are asked for by
    // name.
    QVERIFY(entries.contains(QStringLiteral("Schl&ießen")));
    QVERIFY(entries.contains(QStringLiteral("Ver&schieben")));
}

void TestToolkitTexts::contextMenuOfATextBoxIsGerman()
{
    MessageBoxWatcher boxes;
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    QWidget* shot = openThroughMenu(*main, QStringLiteral("mnShot"), QStringLiteral("frmShot"));
    QVERIFY(shot != nullptr);
    auto* distance = shot->findChild<QLineEdit*>(QStringLiteral("txtEntfernung"));
    QVERIFY(distance != nullptr);
    const QStringList entries = entriesOfPopup([distance] {
        const QPoint inside = distance->rect().center();
        // The event carries the position twice, within the box and on the screen. It can live on
        // the stack because sendEvent() delivers it before returning and does not take ownership.
        QContextMenuEvent click(QContextMenuEvent::Mouse, inside, distance->mapToGlobal(inside));
        QApplication::sendEvent(distance, &click);
    });
    // Here the whole menu and its order are fixed, unlike the system menu, where only membership
    // in a list is checked.
    QCOMPARE(entries, (QStringList{"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren", "Einf&ügen",
                                   "Löschen", "Alles auswählen"}));
    QVERIFY(boxes.seen().isEmpty());
}

QTEST_MAIN(TestToolkitTexts)
#include "tst_toolkittexts.moc"
