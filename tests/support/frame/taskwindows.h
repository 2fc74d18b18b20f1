#pragma once

// The four task windows as the frame's menu opens them (app/taskwindows.h),
// as rows for the suites that go through each of them, and the frame that a
// sub-window draws around one:
// the entries of its system menu and the places where a user grabs it to
// size it.

#include "app/taskwindows.h"
#include "common/twips.h"

#include <QAction>
#include <QCoreApplication>
#include <QList>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>

#include <array>

// What the suites know of each task window besides the entry that opens it.
struct TaskWindowCase
{
    Task task;
    const char* row;    // the task in a test's table
    const char* window; // the window's own object name
    int clientWidth;    // the fixed client area, in twips
    int clientHeight;
    const char* entry = taskWindowOf(task).entry; // the object name of the menu entry that opens it
};

// In the order of the frame's menus.
inline constexpr std::array<TaskWindowCase, taskCount> taskWindowCases{{
    {Task::Shot, "shooting", "frmShot", 10920, 6480},
    {Task::Grenades, "grenades", "frmGrenades", 4590, 4110},
    {Task::Dice, "dice", "frmWurf", 2940, 1155},
    {Task::Players, "characters", "frmPlayers", 5415, 7245},
}};

inline const TaskWindowCase& taskWindowCaseOf(Task task)
{
    return taskWindowCases[static_cast<std::size_t>(task)];
}

// Adds the columns "entryName" and "windowName", and a row for each task
// window; with the size, also the column "client": the client area in pixels
// at the screen's resolution.
inline void addTaskWindowRows(bool withSize = false)
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<QString>("windowName");
    if (withSize) {
        QTest::addColumn<QSize>("client");
    }
    for (const TaskWindowCase& task : taskWindowCases) {
        QTestData& row = QTest::newRow(task.row) << task.entry << task.window;
        if (withSize) {
            row << QSize(twipsToPixels(task.clientWidth), twipsToPixels(task.clientHeight));
        }
    }
}

// An entry of a sub-window's system menu as the toolkit shows it in the
// language loaded, from its English caption: "&Close".
inline QString mdiText(const char* text)
{
    return QCoreApplication::translate("QMdiSubWindow", text);
}

// The entries of an open menu that the user can choose, as they are shown.
inline QStringList offeredEntries(const QMenu& menu)
{
    QStringList offers;
    for (const QAction* action : menu.actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            offers << action->text();
        }
    }
    return offers;
}

// The corners and the middles of the edges of a rectangle, one pixel inside,
// clockwise from the top left corner: where a user grabs a frame to size it.
inline QList<QPoint> borderHandles(const QRect& outer)
{
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    return {inner.topLeft(),     QPoint(inner.center().x(), inner.top()),
            inner.topRight(),    QPoint(inner.right(), inner.center().y()),
            inner.bottomRight(), QPoint(inner.center().x(), inner.bottom()),
            inner.bottomLeft(),  QPoint(inner.left(), inner.center().y())};
}
