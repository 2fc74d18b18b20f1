#pragma once

// The application frame: frmMain is the one top-level window. Its menus open
// and close the four task windows as sub-windows of its workspace, list the
// saved characters, set the background colour and end the program. A task
// window that another window needs while it is closed is opened through
// diceWindow() or playersWindow(): with its initial values, and without the
// check mark that only its own menu entry gives. The frame wires its windows:
// the grenade window rolls through the dice window and takes its thrower
// from the character sheet, both through the frame (throwpartners.h); the
// character sheet and its chooser get the frame's CharacterContext, through
// which they reach the folder, g_strChar and the player menu.

#include "app/taskwindows.h"
#include "chars/charactercontext.h"
#include "throw/throwpartners.h"

#include <QBrush>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class frmGrenades;
class frmPlayers;
class frmShot;
class frmWurf;

class frmMain final : public QMainWindow, private CharacterContext, private ThrowDice, private Thrower
{
    Q_OBJECT
public:
    // The character files live in the program's own folder.
    explicit frmMain(QWidget* parent = nullptr);
    // The same, with the character files in the given folder.
    explicit frmMain(const QString& programFolder, QWidget* parent = nullptr);
    ~frmMain() override;

    // The slot path of the current character, or empty.
    QString g_strChar;

    // The player entries of the "&Spieler" menu, one per slot.
    std::array<QAction*, 10> mnPlayer{};

    // Shows a player entry for each saved character; never hides one.
    void ReList();

    // The open dice or character window, created and shown with its initial
    // values when it is closed; an opening from here sets no check mark.
    frmWurf& diceWindow();
    frmPlayers& playersWindow();

    QMdiArea* workspace() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString slotFolder() const override;
    QString currentSlotPath() const override;
    void setCurrentSlotPath(const QString& path) override;
    void showPlayerEntries(const std::vector<ListedChar>& listed) override;
    void hidePlayerEntry(int slot) override;
    bool canRoll() override;
    int roll() override;
    ThrowerTexts throwerTexts() override;

    // What the frame holds of each task window's place in the workspace.
    struct TaskState
    {
        QAction* entry = nullptr; // the entry whose check mark follows the window, if any
        QPointer<QMdiSubWindow> subWindow;
        // Whether the window was opened, or claimed while open, by its entry;
        // the entry's check mark follows from this and the window.
        bool openedFromEntry = false;
    };

    void buildMenus();
    void sizeToScreen();
    // Opens the task's window; one open already is neither reset nor raised.
    void open(Task task);
    // Builds the task's window by make when the task has none open.
    template <class Window, class Make>
    void open(Task task, QPointer<Window>& window, Make make);
    // Puts a newly built window into the workspace as the task's sub-window.
    void showInWorkspace(Task task, QWidget* window);
    void openBehind(Task task);
    void toggle(Task task);
    void forget(QMdiSubWindow* subWindow);
    void showMarks();
    // Has the player menu follow the slot files from now on.
    void followSlotFolder();
    void keepKeyboardInFrame();

    QString folder;
    QMdiArea* mdiArea = nullptr;
    QBrush workspaceBrush;
    std::array<TaskState, taskCount> tasks{};
    // The task windows themselves, each while its sub-window holds it.
    QPointer<frmShot> shot;
    QPointer<frmGrenades> grenades;
    QPointer<frmWurf> dice;
    QPointer<frmPlayers> players;
    TaskState& state(Task task) { return tasks[static_cast<std::size_t>(task)]; }
};
