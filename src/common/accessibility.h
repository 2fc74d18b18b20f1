#pragma once

class QMdiArea;
class QWidget;

// What a screen reader meets in a window. Left to itself, Qt offers it every
// child widget, hidden lists and dividing lines included, and names an
// editable drop-down by its current text. A window that calls
// OfferShownControls() on itself is offered as the game master sees it:
// the window, its frames and its plain containers list only the controls
// that are shown, never a hidden list or a line, and a drop-down is named by
// its accessible name, reads its text as its value and offers no text part
// of its own, since nothing can be typed into it.
void OfferShownControls(QWidget* window);

// The main window's workspace, offered as the plain holder of the task
// windows that it is. Called by the frame before any window is shown, so
// that the program's interfaces and its order of telling are in place
// before a screen reader asks for anything.
void OfferWorkspace(QMdiArea* workspace);
