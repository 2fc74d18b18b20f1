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
// windows that it is.
void offerWorkspace(QMdiArea* workspace);

// Switches the program's interfaces and its order of telling on, for every
// window from then on. Called once the application is built and before its
// first window, so that they are in place before a screen reader asks for
// anything; a second call changes nothing.
void installAccessibility();
