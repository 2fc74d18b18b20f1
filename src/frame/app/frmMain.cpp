#include "app/frmMain.h"
#include "app/modalkeyboard.h"

#include "app/programicon.h"
#include "chars/charfields.h"
#include "chars/frmPlayers.h"
#include "chars/playermenu.h"
#include "chars/slotfiles.h"
#include "chars/slotwatch.h"
#include "common/accessibility.h"
#include "common/controls.h"
#include "common/frameplacement.h"
#include "common/givenstyle.h"
#include "dice/frmWurf.h"
#include "shot/frmShot.h"
#include "throw/frmGrenades.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace {

// The windows are set in an 8-point sans serif, and their twips are measured
// in Liberation Sans, whose widths are those of the classic Windows fonts.
QFont programFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
    font.setPointSize(8);
    return font;
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : frmMain(QCoreApplication::applicationDirPath(), parent)
{
}

frmMain::frmMain(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent)
    , folder(programFolder)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Ostrel® - G.U.R.P.S. Tool"));
    setWindowIcon(programIcon());
    setFont(programFont());

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    offerWorkspace(mdiArea);
    setCentralWidget(mdiArea);
    workspaceBrush = mdiArea->background();

    buildMenus();
    // A click on this window while a dialog is open leaves the keyboard with the dialog.
    keepKeyboardInModalWindows();
    // Sized before it is shown, so that the first layout is the last one; a
    // window manager's frame is taken in whenever the manager publishes it.
    sizeToScreen();
    ReList();
    // The menu follows the folder while the program runs: another copy of
    // the program or a backup put back changes it from outside. The watch
    // is set up once the workspace has been painted, so that the window
    // need not wait for it; what changed in that moment is caught by
    // listing once more (followSlotFolder).
    mdiArea->viewport()->installEventFilter(this);
}

frmMain::~frmMain()
{
    // The sub-windows go with the workspace; their entries must not hear of
    // it. Every sub-window is asked, not only those in the table: a close has
    // already dropped its windows from the table while they still wait to be
    // deleted.
    for (QMdiSubWindow* sub : mdiArea->findChildren<QMdiSubWindow*>()) {
        sub->removeEventFilter(this);
        sub->disconnect(this);
    }
}

void frmMain::buildMenus()
{
    const auto menu = [this](const char* title, const char* name) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(title));
        m->setObjectName(QLatin1String(name));
        // A drop-down is a window of its own and takes no font from the bar.
        m->setFont(menuBar()->font());
        return m;
    };
    const auto entry = [](QMenu* m, const char* caption, const char* name) {
        QAction* action = m->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        return action;
    };

    QMenu* file = menu("&Datei", "mnFile");
    connect(entry(file, "B&eenden", "mnExit"), &QAction::triggered, this,
            [] { QCoreApplication::quit(); });

    QMenu* playerMenu = menu("&Spieler", "mnPlayerz");
    const TaskWindowRow& sheet = taskWindowOf(Task::Players);
    connect(entry(playerMenu, sheet.caption, sheet.entry), &QAction::triggered, this, [this] { open(Task::Players); });
    playerMenu->addSeparator()->setObjectName(QStringLiteral("mnNull"));
    for (std::size_t i = 0; i < mnPlayer.size(); ++i) {
        QAction* player = playerMenu->addAction(QString());
        player->setObjectName(indexedName("mnPlayer", i));
        player->setVisible(false);
        mnPlayer[i] = player;
        connect(player, &QAction::triggered, this, [this, i] {
            // Chosen from the menu, the sheet comes up as a window of its own:
            // opened in front when it was closed, filled in place when open.
            g_strChar = SlotPath(folder, static_cast<int>(i));
            open(Task::Players);
            players->ShowChar();
        });
    }

    QMenu* action = menu("&Aktion", "mnAction");
    for (const TaskWindowRow& row : taskWindows) {
        if (!row.marked) {
            continue;
        }
        QAction* toggleEntry = entry(action, row.caption, row.entry);
        toggleEntry->setCheckable(true);
        state(row.task).entry = toggleEntry;
        connect(toggleEntry, &QAction::triggered, this, [this, task = row.task] { toggle(task); });
    }

    QMenu* colour = menu("&Farben", "mnColor");
    const std::pair<const char*, QBrush> colours[] = {
        {"Standard", workspaceBrush},
        {"Schwarz", QBrush(QColor(0, 0, 0))},
        {"Weiss", QBrush(QColor(255, 255, 255))},
    };
    int number = 1;
    for (const auto& [caption, brush] : colours) {
        QAction* colourEntry = entry(colour, caption, "");
        colourEntry->setObjectName(QStringLiteral("mnColor%1").arg(number++));
        connect(colourEntry, &QAction::triggered, this, [this, b = brush] { mdiArea->setBackground(b); });
    }
}

void frmMain::sizeToScreen()
{
    // The window with its frame covers the part of the screen that the
    // desktop leaves to windows, the screen less its panels and task bar:
    // the frame is part of the window's size.
    // Where the frame cannot be known, the window asks to be maximized.
    new FramePlacement(
        this,
        [](QSize outerSize) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            return screen != nullptr ? availableScreenGeometry(screen) : QRect(QPoint(), outerSize);
        },
        FramePlacement::UnknownFrame::Maximize);
}

void frmMain::ReList()
{
    showPlayerEntries(ListChars(folder));
}

QString frmMain::slotFolder() const
{
    return folder;
}

QString frmMain::currentSlotPath() const
{
    return g_strChar;
}

void frmMain::setCurrentSlotPath(const QString& path)
{
    g_strChar = path;
}

void frmMain::showPlayerEntries(const std::vector<ListedChar>& listed)
{
    ::showPlayerEntries(mnPlayer, listed);
}

void frmMain::hidePlayerEntry(int slot)
{
    if (slot >= 0 && slot < slotCount) {
        mnPlayer[static_cast<std::size_t>(slot)]->setVisible(false);
    }
}

bool frmMain::canRoll()
{
    return diceWindow().canRollForThrow();
}

int frmMain::roll()
{
    return diceWindow().rollForThrow();
}

ThrowerTexts frmMain::throwerTexts()
{
    const CharRecord character = playersWindow().record();
    return {character[fieldIndex("txtST")], character[fieldIndex("txtWerfen")], character[fieldIndex("txtGE")]};
}

QMdiArea* frmMain::workspace() const
{
    return mdiArea;
}

frmWurf& frmMain::diceWindow()
{
    openBehind(Task::Dice);
    return *dice;
}

frmPlayers& frmMain::playersWindow()
{
    openBehind(Task::Players);
    return *players;
}

void frmMain::openBehind(Task task)
{
    // A window opened because another one needs it must not take the
    // keyboard from the window the game master is working in.
    QMdiSubWindow* working = mdiArea->activeSubWindow();
    const bool wasOpen = state(task).subWindow != nullptr;
    open(task);
    if (!wasOpen && working != nullptr) {
        mdiArea->setActiveSubWindow(working);
    }
}

template <class Window, class Make>
void frmMain::open(Task task, QPointer<Window>& window, Make make)
{
    // A closed window may wait a moment for its deletion: the task counts as
    // open only while its sub-window is there.
    if (state(task).subWindow == nullptr) {
        window = make();
        showInWorkspace(task, window);
    }
}

void frmMain::open(Task task)
{
    switch (task) {
    case Task::Shot:
        open(task, shot, [] { return new frmShot; });
        return;
    case Task::Grenades:
        open(task, grenades, [this] {
            return new frmGrenades(static_cast<ThrowDice&>(*this), static_cast<Thrower&>(*this));
        });
        return;
    case Task::Dice:
        open(task, dice, [] { return new frmWurf; });
        return;
    case Task::Players:
        open(task, players, [this] { return new frmPlayers(static_cast<CharacterContext&>(*this)); });
        return;
    }
}

void frmMain::showInWorkspace(Task task, QWidget* window)
{
    TaskState& taskWindow = state(task);
    drawInGivenStyle(window);
    // The window starts in the box it chose, but is given the keyboard only
    // once it is shown: given it before, the sub-window is painted whole a
    // second time as it becomes active.
    QWidget* startBox = window->focusWidget();
    if (startBox != nullptr) {
        startBox->clearFocus();
    }
    window->setWindowIcon(windowIcon());
    // A fixed border: the sub-window offers neither sizing nor maximising,
    // by drag or by its system menu, on every platform.
    QMdiSubWindow* sub = mdiArea->addSubWindow(window, Qt::SubWindow | Qt::WindowTitleHint
                                                           | Qt::WindowSystemMenuHint
                                                           | Qt::WindowMinimizeButtonHint
                                                           | Qt::WindowCloseButtonHint
                                                           | Qt::MSWindowsFixedSizeDialogHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    sub->installEventFilter(this);
    connect(sub, &QObject::destroyed, this, [this, sub] {
        forget(sub);
        QMetaObject::invokeMethod(this, &frmMain::keepKeyboardInFrame, Qt::QueuedConnection);
    });
    taskWindow.subWindow = sub;
    sub->show();
    if (startBox != nullptr) {
        startBox->setFocus();
    }
}

void frmMain::toggle(Task task)
{
    TaskState& taskWindow = state(task);
    if (taskWindow.openedFromEntry && taskWindow.subWindow != nullptr) {
        QMdiSubWindow* sub = taskWindow.subWindow;
        sub->close();
        delete sub; // at once, so that a reopening never meets the old window
    } else {
        open(task); // a window open already is neither reset nor raised
        taskWindow.openedFromEntry = true;
    }
    showMarks();
}

void frmMain::forget(QMdiSubWindow* subWindow)
{
    // A destroyed sub-window has already left its QPointer empty.
    for (TaskState& task : tasks) {
        if (task.subWindow == subWindow || task.subWindow == nullptr) {
            task.subWindow = nullptr;
            task.openedFromEntry = false;
        }
    }
    showMarks();
}

void frmMain::showMarks()
{
    // An entry carries its mark while the window it opened is open; the
    // entry's own click has flipped it already, whatever it should show.
    for (const TaskState& task : tasks) {
        if (task.entry != nullptr) {
            task.entry->setChecked(task.openedFromEntry && task.subWindow != nullptr);
        }
    }
}

void frmMain::followSlotFolder()
{
    const auto follow = [this] { followPlayerEntries(mnPlayer, ListChars(folder)); };
    connect(new SlotFolderWatch(folder, this), &SlotFolderWatch::slotsChanged, this, follow);
    follow();
}

void frmMain::keepKeyboardInFrame()
{
    // The last task window took the keyboard with it. Left nowhere, a
    // screen reader says nothing and the game master no longer knows where
    // the keys go; the main window is heard by its title.
    if (mdiArea->subWindowList().isEmpty() && isActiveWindow()) {
        setFocus();
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mdiArea->viewport() && event->type() == QEvent::Paint) {
        mdiArea->viewport()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &frmMain::followSlotFolder, Qt::QueuedConnection);
    }
    // A task window unloads when its sub-window closes, by whatever means:
    // its entry loses the check mark and the next opening starts afresh.
    if (event->type() == QEvent::Close) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
            forget(sub);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    mdiArea->closeAllSubWindows();
    event->accept();
}
