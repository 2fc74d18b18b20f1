#pragma once

#include <QWidget>

// The dice window "Würfel". Its rolls come with the dice subsystem.
class frmWurf final : public QWidget
{
    Q_OBJECT
public:
    explicit frmWurf(QWidget* parent = nullptr);
};
