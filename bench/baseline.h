#pragma once

class QMainWindow;

// The bare Qt window that the program's start-up is measured against: a
// main window with a workspace and the same menus and entries, and nothing
// behind them.
void BuildBareMainWindow(QMainWindow& window);
