#pragma once

// The frame as the game master meets it at the table: built on a folder of
// the test's, shown and active, its task windows opened through their menu
// entries.

#include "app/frmMain.h"

#include <QString>

#include <memory>

class QWidget;

// Builds the frame on the folder, with the screen-reader pieces switched on,
// shows it and makes it the active window; nullptr when it never comes on
// screen.
std::unique_ptr<frmMain> startFrame(const QString& folder);

// Chooses the frame's menu entry and gives the window of that object name
// that is then open; nullptr when there is no such entry or no such window.
QWidget* openThroughMenu(frmMain& frame, const QString& entry, const QString& window);

template <class Window>
Window* openThroughMenu(frmMain& frame, const QString& entry, const QString& window)
{
    return qobject_cast<Window*>(openThroughMenu(frame, entry, window));
}
