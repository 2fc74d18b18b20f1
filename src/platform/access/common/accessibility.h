#pragma once

class QMdiArea;
class QWidget;

// What a screen reader meets in a window. Left to itself, Qt offers it every
// child widget, hidden lists and dividing lines included, and names an
// editable drop-down by its current text. A window that calls
// offerShownControls() on itself is offered as the game master sees it:
// the window, its frames and its plain containers list only the controls
// that are shown, never a hidden list or a line; a frame is named by its
// title and labels the controls in it; a text box reads its whole text
// (textboxaccessible.h); a drop-down is named by its accessible name and
// reads its entry as its value and its text (choicelistaccessible.h); an
// Announcer (announcer.h) is a notification. What the screen reader is told
// of them, and in which order, is shaped as accessibleevents.h says.
void offerShownControls(QWidget* window);

// The main window's workspace, offered as the plain holder of the task
// windows that it is. Called by the frame before any window is shown, so
// that the program's interfaces and its order of telling are in place
// before a screen reader asks for anything.
void offerWorkspace(QMdiArea* workspace);
