#pragma once

#include <QStringList>

class QWidget;

// Checks a window as a user would see it: every control lies inside the
// window, no two controls overlap unless one is the frame that holds the
// other, and every caption fits its control. Returns one German-free,
// developer-facing line per problem found; empty when the window is tidy.
QStringList layoutProblems(const QWidget* window);

// Every input control (text box, option, check box, list, combo box,
// slider) that has no accessible name.
QStringList unnamedInputs(const QWidget* window);

// The unnamed inputs, and every input or button whose name, as a screen
// reader hears it, holds a control character or is the name of another
// control of the same window.
QStringList inputNameProblems(const QWidget* window);
