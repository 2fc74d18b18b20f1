#pragma once

#include <functional>

class QWindow;

// The X server's keyboard focus, for the program's windows when the toolkit
// draws on X11; on any other platform these do nothing.

// Calls back whenever the X server gives the keyboard to one of the
// program's top-level windows, whatever the toolkit makes of it. Installed
// for the rest of the program's run.
void watchX11FocusIn(std::function<void(QWindow*)> focused);

// Gives the X server's keyboard focus to the window, as a program may give
// it between its own windows while it has the focus.
void setX11InputFocus(const QWindow* window);
