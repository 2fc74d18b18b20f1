#pragma once

// The figures measured inside one process: the program's main window and
// the floor's stand side by side, and every round does the same step once
// in each, in turns, from the user's action until the result is painted.

#include <QString>

#include <vector>

struct SceneFigure
{
    const char* id;  // the child's name for it
    const char* row; // what the table says
};

const std::vector<SceneFigure>& sceneFigures();

// The child's side: runs the warm-up and the measured rounds of one figure
// and prints, per measured round, the nanoseconds and paint events of the
// program's step and of the floor's. With countedSide "program" or "floor",
// callgrind collects that side's measured steps alone.
int runScene(const QString& id, int warmup, int rounds, const QString& countedSide);
