#pragma once

#include "throw/scatterdirections.h"
#include "throw/throwingvalue.h"

#include <QWidget>

#include <array>

class Announcer;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class ScatterMark;
struct ScatterResult;
struct ThrowResult;
class ThrowDice;
class Thrower;

// The grenade window "Granaten": weight, strength and throwing value in,
// greatest distance and damage out, then a roll through the dice window that
// either hits the aimed point or scatters the throw in one of six directions.
// The frame hands it the dice that roll the throw and the thrower whose
// values "Verbinde Charakter" takes (throwpartners.h).
class frmGrenades final : public QWidget
{
    Q_OBJECT
public:
    frmGrenades(ThrowDice& dice, Thrower& thrower, QWidget* parent = nullptr);

    QLineEdit* txtGewicht = nullptr;
    QLineEdit* txtST = nullptr;
    QLineEdit* txtWerfen = nullptr;
    QCheckBox* chkFW = nullptr;
    QRadioButton* optFl = nullptr;
    QRadioButton* optPnt = nullptr;
    QPushButton* cmdLinkChar = nullptr;
    QPushButton* cmdOK = nullptr;
    QLineEdit* txtWeite = nullptr;
    QLineEdit* txtSchaden = nullptr;
    QListWidget* lstTab1 = nullptr;
    QListWidget* lstTab2 = nullptr;

    // Index 0 is unused: the arrows are numbered 1 to 6 clockwise from the top.
    std::array<ScatterMark*, scatterDirections.size()> lblPfeil{};
    ScatterMark* lblTreffer = nullptr;
    QLabel* lblAbweichung = nullptr;

    // Paints the aimed point and all six arrows black.
    void ResetArrows();

private:
    void buildInputColumn();
    void buildResultColumn();
    void buildScatterDisplay(QWidget* frame);
    void buildThrowTableLists();
    void calculate();
    void linkCharacter();
    bool pointTarget() const;
    bool withSkill() const;
    // Moves the throwing value by the point-target rule from the choice it
    // stands for to the one the window shows now.
    void followThrowingChoice();
    void refuseThrow(const ThrowResult& thrown);
    void showScatter(const ScatterResult& scatter);

    ThrowDice& dice;
    Thrower& thrower;
    // The target and FW that the throwing value stands for.
    ThrowingChoice valueChoice;
    // Speaks the whole throw to a screen reader once it has landed.
    Announcer* announcer = nullptr;
};
