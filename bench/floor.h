#pragma once

// The bare program that the start-up, the openings and the memory are
// measured against: a main window with a workspace, the program's menu bar,
// font, icon and size, and nothing behind the entries.

#include "app/taskwindows.h"

#include <QString>

class QMainWindow;

void buildFloorMainWindow(QMainWindow& window);

// The ten slot files read as a bare program would read them, each opened and
// its first field taken as the caption of its player entry.
void showFloorPlayers(QMainWindow& window, const QString& folder);

// Where the floor's menu bar and its entries, font or title differ from the
// program's main window; empty when they are the same, so that the floor
// keeps up with the program.
QString floorDifference(const QMainWindow& program, const QMainWindow& floor);
