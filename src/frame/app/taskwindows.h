#pragma once

// The frame's four task windows, in the order of the menus: the entry that
// opens each, with its caption and whether it carries the window's check
// mark, the window's own name and its fixed client area in twips. The frame
// builds its entries from here, and the suites and the bench go through the
// windows by the same rows.

#include <array>

enum class Task { Shot, Grenades, Dice, Players };

struct TaskWindowRow
{
    Task task;
    const char* row;     // the task in a test's or the bench's table
    const char* entry;   // the object name of the menu entry that opens it
    const char* caption; // the entry's caption, UTF-8
    bool marked;         // whether the entry carries the window's check mark
    const char* window;  // the window's own object name
    int clientWidth;     // the fixed client area, in twips
    int clientHeight;
};

inline constexpr std::array<TaskWindowRow, 4> taskWindows{{
    {Task::Shot, "shooting", "mnShot", "&1. Schießen", true, "frmShot", 10920, 6480},
    {Task::Grenades, "grenades", "mnGrenades", "&2. Granaten", true, "frmGrenades", 4590, 4110},
    {Task::Dice, "dice", "mnWurf", "&3. Würfeln", true, "frmWurf", 2940, 1155},
    {Task::Players, "characters", "mnPlayers", "Spieler &verwalten", false, "frmPlayers", 5415, 7245},
}};

inline constexpr std::size_t taskCount = taskWindows.size();

// The row of a task.
constexpr const TaskWindowRow& taskWindowOf(Task task)
{
    return taskWindows[static_cast<std::size_t>(task)];
}
