/*
 * Drives a live main window through its menus and checks what the user then meets: captions, check
 * marks, task windows in the workspace, colours, closing and access keys. Each test, and each data
 * row of a test, gets a fresh frame, started after the MessageBoxWatcher that is to see any box it
 * raises; at the end the watcher must have seen none. The folder given to the frames is shared by
 * the whole run. Two tests also build a frame of their own, because they must control its
 * destruction or watch its first paint.
 */
#include "app/frmMain.h"
#include "chars/frmPlayers.h"
#include "dice/frmWurf.h"
#include "shot/frmShot.h"

#include "framefixture.h"
#include "messageboxwatcher.h"
#include "taskwindows.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// QtTest runs the private slots in their declared order, with init and cleanup around every data
// row. No slot may rely on a window that an earlier one left open.
class TestFrmMain : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsCoveringTheScreenWithNothingChecked();
    void menusCarryTheirCaptionsAndNames_data();
    void menusCarryTheirCaptionsAndNames();
    void dropDownsUseTheBarsFont_data();
    void dropDownsUseTheBarsFont();
    void playerEntriesStartHidden();
    void actionEntriesToggleTheirWindows_data();
    void actionEntriesToggleTheirWindows();
    void taskWindowsHaveAFixedBorder_data();
    void taskWindowsHaveAFixedBorder();
    void closeBoxClearsTheMarkAndReopeningStartsAfresh();
    void implicitOpeningSetsNoMark();
    void playersEntryOpensWithoutMark();
    void coloursChangeTheWorkspace();
    void closingTheMainWindowClosesEveryChild();
    void closingAndDestroyingInAnyOrderIsSafe_data();
    void closingAndDestroyingInAnyOrderIsSafe();
    void beendenEndsTheProgramAtOnce();
    void accessKeysOpenMenusAndEntries();
    void laysOutOnceBeforeItsFirstPaint();

private:
    // Searches everything below the frame by object name. The name has to be one the frame really
    // gives, because callers use the result at once.
    QAction* entry(const char* name) const { return main->findChild<QAction*>(QLatin1String(name)); }

    // Declared ahead of the frame: members are destroyed in reverse order, so the folder outlasts
    // a frame that still exists when the test object goes.
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<MessageBoxWatcher> boxes;
};

void TestFrmMain::init()
{
    // The watcher comes first so that it is already there for a box raised during the start.
    boxes = std::make_unique<MessageBoxWatcher>();
    main = startFrame(folder.path());
    // When this fails QtTest skips the test body, which is why the tests use main without checking
    // it again.
    QVERIFY(main != nullptr);
}

void TestFrmMain::cleanup()
{
    // Read before the watcher is destroyed. It makes every test, besides its own checks, a test
    // that no message box came up.
    QVERIFY(boxes->seen().isEmpty());
    main.reset();
    boxes.reset();
}

void TestFrmMain::startsCoveringTheScreenWithNothingChecked()
{
    QCOMPARE(main->windowTitle(), QStringLiteral("Ostrel® - G.U.R.P.S. Tool"));
    QVERIFY(!main->windowIcon().isNull());
    // The screen less its task bar, where there is one.
    QCOMPARE(main->frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
    // The frame fills the area by its geometry alone and stays an ordinary window, so the
    // maximised state must not be set.
    QVERIFY(!main->isMaximized());
    QVERIFY(main->g_strChar.isEmpty());
    QCOMPARE(main->workspace()->background().color(), QApplication::palette().color(QPalette::Dark));
    QVERIFY(main->workspace()->subWindowList().isEmpty());
    // Takes in every action below the frame, the separator and the hidden player entries too. With
    // no shortcuts set, the keyboard reaches the entries by the ampersands in their captions.
    for (QAction* action : main->findChildren<QAction*>()) {
        QVERIFY2(!action->isChecked(), qPrintable(action->objectName()));
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
    }
}

void TestFrmMain::menusCarryTheirCaptionsAndNames_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("captions");
    // The ampersand marks the access key and is part of the compared text: "B&eenden" answers to
    // E, not to B.
    QTest::newRow("file") << "mnFile" << "&Datei" << QStringList{"mnExit"} << QStringList{"B&eenden"};
    // mnNull is the separator, hence the empty caption.
    QTest::newRow("players") << "mnPlayerz" << "&Spieler" << QStringList{"mnPlayers", "mnNull"}
                             << QStringList{"Spieler &verwalten", ""};
    QTest::newRow("action") << "mnAction" << "&Aktion" << QStringList{"mnShot", "mnGrenades", "mnWurf"}
                            << QStringList{"&1. Schießen", "&2. Granaten", "&3. Würfeln"};
    QTest::newRow("colours") << "mnColor" << "&Farben" << QStringList{"mnColor1", "mnColor2", "mnColor3"}
                             << QStringList{"Standard", "Schwarz", "Weiss"};
}

void TestFrmMain::menusCarryTheirCaptionsAndNames()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, captions);
    auto* found = main->findChild<QMenu*>(menu);
    QVERIFY(found != nullptr);
    QCOMPARE(found->title(), title);
    // The menu was found by name anywhere below the frame; this shows that it really hangs on the
    // menu bar.
    QVERIFY(main->menuBar()->actions().contains(found->menuAction()));
    const QList<QAction*> actions = found->actions();
    // Compares only the listed entries, counted from the top. The player menu has ten more behind
    // its two, which playerEntriesStartHidden covers.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QCOMPARE(actions.at(i)->objectName(), entries[i]);
        QCOMPARE(actions.at(i)->text(), captions[i]);
    }
}

void TestFrmMain::dropDownsUseTheBarsFont_data()
{
    // Borrows the rows for their menu names, one run for each menu; the other columns go unread.
    menusCarryTheirCaptionsAndNames_data();
}

void TestFrmMain::dropDownsUseTheBarsFont()
{
    QFETCH(QString, menu);
    auto* found = main->findChild<QMenu*>(menu);
    QVERIFY(found != nullptr);
    // Opens the drop-down from the bar. The menu is only looked at once it is visible, with
    // QTRY_VERIFY polling until then.
    main->menuBar()->setActiveAction(found->menuAction());
    QTRY_VERIFY(found->isVisible());
    const QFont bar = main->menuBar()->font();
    QCOMPARE(bar.pointSize(), 8);
    QCOMPARE(found->font().family(), bar.family());
    QCOMPARE(found->font().pointSize(), bar.pointSize());
    // Equal point sizes can still end up as different pixels, so the fonts actually chosen are
    // compared as well.
    QCOMPARE(QFontInfo(found->font()).pixelSize(), QFontInfo(bar).pixelSize());
    found->close();
}

void TestFrmMain::playerEntriesStartHidden()
{
    const QList<QAction*> actions = main->findChild<QMenu*>(QStringLiteral("mnPlayerz"))->actions();
    // One entry to manage the players, one separator and ten places for players.
    QCOMPARE(actions.size(), 12);
    QVERIFY(actions.at(1)->isSeparator());
    for (int i = 0; i < 10; ++i) {
        // The places follow the first two actions: mnPlayer(0) is at position 2 and mnPlayer(9) at
        // position 11.
        QAction* player = actions.at(i + 2);
        QCOMPARE(player->objectName(), QStringLiteral("mnPlayer(%1)").arg(i));
        // The array in the frame and the named menu entry must be the same object, or a change
        // through the array would not show in the menu.
        QCOMPARE(player, main->mnPlayer[static_cast<std::size_t>(i)]);
        QVERIFY(!player->isVisible());
        QVERIFY(player->text().isEmpty());
    }
}

void TestFrmMain::actionEntriesToggleTheirWindows_data()
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("caption");
    // The last column is the window's title, which differs from the menu caption: "Schiessen"
    // here, "&1. Schießen" in the menu.
    QTest::newRow("shooting") << "mnShot" << "frmShot" << "Schiessen";
    QTest::newRow("grenades") << "mnGrenades" << "frmGrenades" << "Granaten";
    QTest::newRow("dice") << "mnWurf" << "frmWurf" << "Würfel";
}

void TestFrmMain::actionEntriesToggleTheirWindows()
{
    QFETCH(QString, entryName);
    QFETCH(QString, windowName);
    QFETCH(QString, caption);
    QAction* toggle = main->findChild<QAction*>(entryName);
    toggle->trigger();
    QVERIFY(toggle->isChecked());
    auto* window = main->findChild<QWidget*>(windowName);
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), caption);
    // The workspace wraps a task window in a QMdiSubWindow, which becomes its parent. Title and
    // fixed size belong to the inner window, the buttons to the wrapper.
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QVERIFY(sub != nullptr);
    QCOMPARE(sub->mdiArea(), main->workspace());
    QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal smallest and largest sizes leave the window no room to be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());

    toggle->trigger();
    QVERIFY(!toggle->isChecked());
    // Has to hold at once, with no event loop run since the click. After the close box the window
    // may go later, so that test waits.
    QVERIFY(main->findChild<QWidget*>(windowName) == nullptr);
    QVERIFY(main->workspace()->subWindowList().isEmpty());
}

namespace {

// The entries of a sub-window's system menu that the user can choose, as
// its icon in the title bar opens it.
QStringList systemMenuOffers(QMdiSubWindow* sub)
{
    // The menu pops up without blocking, so it can be read as the active popup and has to be
    // closed again by hand before the caller goes on.
    sub->showSystemMenu();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Returned in place of the entries, this sentence lacks the Minimize text the caller looks
    // for, so the check fails there and prints it.
    if (menu == nullptr) {
        return {QStringLiteral("no system menu came up")};
    }
    const QStringList offers = offeredEntries(*menu);
    menu->close();
    return offers;
}

// Presses the left button at a point of the sub-window's border and drags
// it 30 pixels right and down, as a user grabs a corner or an edge.
void dragBorder(QMdiSubWindow* sub, QPoint from)
{
    // The sub-window decides by where the pointer hovers whether a press will move or resize it,
    // so the pointer goes there before the button is pressed.
    QTest::mouseMove(sub, from);
    QTest::mousePress(sub, Qt::LeftButton, Qt::NoModifier, from);
    // Six steps of 5 pixels end at 30,30, the point of the release, so the release itself adds no
    // movement.
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(sub, from + QPoint(5 * step, 5 * step));
    }
    QTest::mouseRelease(sub, Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 30));
}

} // namespace

void TestFrmMain::taskWindowsHaveAFixedBorder_data()
{
    addTaskWindowRows(true);
}

void TestFrmMain::taskWindowsHaveAFixedBorder()
{
    QFETCH(QString, entryName);
    QFETCH(QString, windowName);
    QFETCH(QSize, client);
    QWidget* window = openThroughMenu(*main, entryName, windowName);
    QVERIFY(window != nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // Sizes are read only after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(sub));
    QCOMPARE(window->size(), client);
    QCOMPARE(sub->contentsRect(), window->geometry()); // the frame sits tight around the client area
    // The reference for every drag below: neither the frame nor the client area may differ from it
    // afterwards.
    const QSize outer = sub->size();

    const QStringList offers = systemMenuOffers(sub);
    QVERIFY2(!offers.contains(mdiText("&Size")), qPrintable(offers.join(QLatin1Char(' '))));
    QVERIFY2(!offers.contains(mdiText("Ma&ximize")), qPrintable(offers.join(QLatin1Char(' '))));
    QVERIFY2(offers.contains(mdiText("Mi&nimize")), qPrintable(offers.join(QLatin1Char(' '))));
    QVERIFY(offers.contains(mdiText("&Close")));

    // The handles are worked out once, from the rectangle before the first drag. They fit the
    // later drags because each round insists on an unchanged size.
    for (const QPoint& handle : borderHandles(sub->rect())) {
        dragBorder(sub, handle);
        QCOMPARE(sub->size(), outer);
        QCOMPARE(window->size(), client);
        QCOMPARE(sub->contentsRect(), window->geometry());
    }

    // A double-click on the title bar maximises nothing either.
    QTest::mouseDClick(sub, Qt::LeftButton, Qt::NoModifier, QPoint(sub->width() / 2, window->y() / 2));
    // The click was aimed at half the client area's top offset, which lies in the title bar above
    // it.
    QVERIFY(!sub->isMaximized());
    QCOMPARE(sub->size(), outer);
}

void TestFrmMain::closeBoxClearsTheMarkAndReopeningStartsAfresh()
{
    QAction* shot = entry("mnShot");
    shot->trigger();
    auto* window = main->findChild<frmShot*>();
    // Differs from the starting value 10, so that the text can later tell a new window from the
    // old one.
    window->txtEntfernung->setText(QStringLiteral("77"));
    // Closes the wrapper, as the close box does, and leaves the menu entry out of it.
    window->parentWidget()->close();
    // The mark must go at once, while the window itself may live until the event loop deletes it.
    QVERIFY(!shot->isChecked());
    QTRY_VERIFY(main->findChild<frmShot*>() == nullptr);

    shot->trigger();
    QVERIFY(shot->isChecked());
    // A 77 here would mean that the old window, or its contents, had come back.
    QCOMPARE(main->findChild<frmShot*>()->txtEntfernung->text(), QStringLiteral("10"));
}

void TestFrmMain::implicitOpeningSetsNoMark()
{
    // Window and mark are separate things. The dice window goes from open without a mark, to open
    // with one, to closed without one, so it takes two clicks to close a window that the program
    // opened itself.
    QAction* dice = entry("mnWurf");
    frmWurf* window = &main->diceWindow();
    QVERIFY(window->isVisible());
    QVERIFY(!dice->isChecked());
    QCOMPARE(&main->diceWindow(), window); // a second reference finds the same window

    dice->trigger(); // the first click only sets the mark
    QVERIFY(dice->isChecked());
    QCOMPARE(main->findChild<frmWurf*>(), window);
    dice->trigger(); // the next one closes
    QVERIFY(!dice->isChecked());
    QVERIFY(main->findChild<frmWurf*>() == nullptr);
}

void TestFrmMain::playersEntryOpensWithoutMark()
{
    entry("mnPlayers")->trigger();
    frmPlayers* window = main->findChild<frmPlayers*>();
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Spielerverwaltung"));
    // Unlike the action entries this one is no toggle: a second click keeps the one window and
    // neither closes nor doubles it.
    entry("mnPlayers")->trigger();
    QCOMPARE(main->findChildren<frmPlayers*>().size(), 1);
    QCOMPARE(&main->playersWindow(), window);
    QVERIFY(!entry("mnPlayers")->isChecked());
}

void TestFrmMain::coloursChangeTheWorkspace()
{
    // Remembered instead of written as a number, because the standard colour comes from the
    // palette.
    const QColor standard = main->workspace()->background().color();
    entry("mnColor2")->trigger();
    QCOMPARE(main->workspace()->background().color(), QColor(0, 0, 0));
    entry("mnColor3")->trigger();
    QCOMPARE(main->workspace()->background().color(), QColor(255, 255, 255));
    entry("mnColor1")->trigger();
    QCOMPARE(main->workspace()->background().color(), standard);
    // The colours are plain commands, so not even the one chosen last carries a mark.
    for (const char* name : {"mnColor1", "mnColor2", "mnColor3"}) {
        QVERIFY(!entry(name)->isChecked());
    }
}

void TestFrmMain::closingTheMainWindowClosesEveryChild()
{
    entry("mnShot")->trigger();
    entry("mnWurf")->trigger();
    entry("mnPlayers")->trigger();
    QCOMPARE(main->workspace()->subWindowList().size(), 3);
    // True only if the close was accepted. The frame object lives on, since the test owns it, and
    // its entries can still be asked for.
    QVERIFY(main->close());
    QVERIFY(!entry("mnShot")->isChecked());
    QVERIFY(!entry("mnWurf")->isChecked());
    QTRY_VERIFY(main->findChild<QMdiSubWindow*>() == nullptr);
}

void TestFrmMain::closingAndDestroyingInAnyOrderIsSafe_data()
{
    // What happens to a frame with all four task windows open, in this order;
    // the frame is destroyed at the end of each row.
    QTest::addColumn<QStringList>("steps");
    // The steps run from left to right, by names that the test body compares; a new name needs a
    // branch there.
    QTest::newRow("destroyed at once after its close box") << QStringList{"close"};
    QTest::newRow("destroyed after its close box and the event loop") << QStringList{"close", "events"};
    QTest::newRow("destroyed without a close") << QStringList{};
    QTest::newRow("destroyed at once after a task window's close box") << QStringList{"close task"};
    QTest::newRow("destroyed after its close box was pressed twice") << QStringList{"close", "close"};
    QTest::newRow("destroyed after a task window opened again behind the close")
        << QStringList{"close", "open dice"};
}

void TestFrmMain::closingAndDestroyingInAnyOrderIsSafe()
{
    QFETCH(QStringList, steps);
    // Counted while the frame from init exists, so that frame is in both counts and cancels out.
    const qsizetype widgetsBefore = QApplication::allWidgets().size();
    auto frame = std::make_unique<frmMain>(folder.path());
    frame->show();
    for (const TaskWindowCase& task : taskWindowCases) {
        frame->findChild<QAction*>(QLatin1String(task.entry))->trigger();
    }
    // A QPointer turns null when its widget is destroyed, so these show afterwards which windows
    // are gone.
    QList<QPointer<QWidget>> tasks;
    for (QMdiSubWindow* sub : frame->workspace()->subWindowList()) {
        tasks.append(sub->widget());
    }
    QCOMPARE(tasks.size(), qsizetype(taskWindows.size()));

    for (const QString& step : steps) {
        if (step == QLatin1String("close")) {
            QVERIFY(frame->close());
        } else if (step == QLatin1String("events")) {
            // Carries out the pending deleteLater calls. They have to be asked for by type,
            // because no event loop runs here to do it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else if (step == QLatin1String("close task")) {
            QVERIFY(frame->workspace()->subWindowList().constFirst()->close());
        } else if (step == QLatin1String("open dice")) {
            // The window opened behind the close joins the list, as it too must be gone with the
            // frame.
            tasks.append(&frame->diceWindow());
        }
    }
    frame.reset();
    // Deletions still waiting when the frame went are carried out now, before anything is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (const QPointer<QWidget>& task : tasks) {
        QVERIFY(task.isNull());
    }
    // Also catches widgets that the list does not hold, such as wrappers and menus left behind.
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
}

void TestFrmMain::beendenEndsTheProgramAtOnce()
{
    entry("mnPlayers")->trigger();
    // Fires once exec below is running; an exit requested before that would have no effect. The
    // players window is open, so this also shows that it does not hold up the end.
    QTimer::singleShot(0, main.get(), [this] { entry("mnExit")->trigger(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the program does not end within 5 seconds, exec returns 99 instead of 0 and the test
    // fails rather than hangs.
    connect(&watchdog, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(boxes->seen().isEmpty());
}

void TestFrmMain::accessKeysOpenMenusAndEntries()
{
    QApplication::setActiveWindow(main.get());
    // Access keys work in the active window only, so the key press has to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    auto* action = main->findChild<QMenu*>(QStringLiteral("mnAction"));
    // Alt+A comes from "&Aktion". The 1 of "&1. Schießen" then goes to the open menu itself,
    // without Alt.
    QTest::keyClick(main.get(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(action->isVisible());
    QTest::keyClick(action, Qt::Key_1);
    QTRY_VERIFY(entry("mnShot")->isChecked());
    QVERIFY(main->findChild<frmShot*>() != nullptr);
}

void TestFrmMain::laysOutOnceBeforeItsFirstPaint()
{
    // Where the platform knows the window's frame as soon as the window
    // exists, as this one does, the window is placed within the screen
    // before its first layout, not laid out at the whole screen and then
    // once more.
    class LayoutWatch final : public QObject
    {
    public:
        explicit LayoutWatch(const frmMain& watchedWindow)
            : window(watchedWindow)
        {
            // Installed on the application, the filter sees the events of all objects, so it has
            // to pick out those of the watched frame.
            QApplication::instance()->installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Only workspace sizes set before the first paint count; later ones are of no interest
            // here.
            if (watched == window.workspace() && event->type() == QEvent::Resize && !painted) {
                ++resizes;
            }
            // window() leads from any child to its top-level window, so a paint anywhere in the
            // watched frame counts and one in the frame from init does not. The cast relies on the
            // isWidgetType check before it.
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && static_cast<QWidget*>(watched)->window() == &window) {
                painted = true;
            }
            // False passes every event on, so watching changes nothing.
            return false;
        }
        const frmMain& window;
        int resizes = 0;
        bool painted = false;
    };

    // The frame from init has been started already, so its first layout can no longer be watched.
    // The filter is in place before show.
    frmMain fresh(folder.path());
    const LayoutWatch watch(fresh);
    fresh.show();
    QTRY_VERIFY(watch.painted);
    QCOMPARE(fresh.frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
    QCOMPARE(watch.resizes, 1);
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
