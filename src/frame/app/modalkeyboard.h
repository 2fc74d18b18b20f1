#pragma once

// While a modal window of the program is open, the keyboard stays in it:
// when the desktop gives the focus to a window that the modal one blocks,
// as a click on the main window does, the program gives it back to the
// modal window. Installed once, by the main window.
void keepKeyboardInModalWindows();
