#pragma once

#include <QWidget>

class frmMain;

// The grenade window "Granaten". Its throw comes with the throwing subsystem.
class frmGrenades final : public QWidget
{
    Q_OBJECT
public:
    explicit frmGrenades(frmMain& mainWindow, QWidget* parent = nullptr);

private:
    frmMain& mainWindow;
};
