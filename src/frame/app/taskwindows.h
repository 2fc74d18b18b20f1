#pragma once

// The frame's four task windows, in the order of the menus: the entry that
// opens each, with its caption and whether it carries the window's check
// mark. The frame builds its entries from here.

#include <array>

enum class Task { Shot, Grenades, Dice, Players };

struct TaskWindowRow
{
    Task task;
    const char* entry;   // the object name of the menu entry that opens it
    const char* caption; // the entry's caption, UTF-8
    bool marked;         // whether the entry carries the window's check mark
};

inline constexpr std::array<TaskWindowRow, 4> taskWindows{{
    {Task::Shot, "mnShot", "&1. Schießen", true},
    {Task::Grenades, "mnGrenades", "&2. Granaten", true},
    {Task::Dice, "mnWurf", "&3. Würfeln", true},
    {Task::Players, "mnPlayers", "Spieler &verwalten", false},
}};

inline constexpr std::size_t taskCount = taskWindows.size();

// The row of a task.
constexpr const TaskWindowRow& taskWindowOf(Task task)
{
    return taskWindows[static_cast<std::size_t>(task)];
}
