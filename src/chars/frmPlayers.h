#pragma once

#include <QWidget>

class QLineEdit;
class frmMain;

// The character window "Spielerverwaltung". Its sheet comes with the
// characters subsystem.
class frmPlayers final : public QWidget
{
    Q_OBJECT
public:
    explicit frmPlayers(frmMain& mainWindow, QWidget* parent = nullptr);

    QLineEdit* txtST = nullptr;
    QLineEdit* txtGE = nullptr;
    QLineEdit* txtWerfen = nullptr;

private:
    frmMain& mainWindow;
};
