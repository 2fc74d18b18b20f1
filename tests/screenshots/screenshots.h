#pragma once

// Renders the windows for a look by eye: each subsystem registers a scene
// that opens its window in the main window, saves it in its initial state,
// runs one computation and saves it again.

#include <QString>

#include <functional>

class QWidget;
class frmMain;

struct ScreenshotSession
{
    frmMain& main;
    QString folder;

    // Saves the window with its sub-window frame as folder/name.png.
    void save(QWidget* window, const QString& name) const;
};

using Scene = std::function<void(ScreenshotSession&)>;

// Called from a static initialiser in each scene file.
bool registerScene(const char* name, Scene scene);
