#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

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
struct ThrowingChoice;
class frmPlayers;
class frmWurf;

// The grenade window "Granaten": weight, strength and throwing value in,
// greatest distance and damage out, then a roll through the dice window that
// either hits the aimed point or scatters the throw in one of six directions.
// The frame hands it two finders: one for the dice window that rolls the
// throw, one for the character sheet that "Verbinde Charakter" reads; each
// gives the open window, opening it first when it is closed.
class frmGrenades final : public QWidget
{
    Q_OBJECT
public:
    using DiceFinder = std::function<frmWurf&()>;
    using CharacterFinder = std::function<frmPlayers&()>;

    explicit frmGrenades(DiceFinder findDice, CharacterFinder findCharacter, QWidget* parent = nullptr);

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
    std::array<ScatterMark*, 7> lblPfeil{};
    ScatterMark* lblTreffer = nullptr;
    QLabel* lblAbweichung = nullptr;

    // Paints the aimed point and all six arrows black.
    void ResetArrows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputColumn();
    void buildResultColumn();
    void buildScatterDisplay(QWidget* frame);
    void buildThrowTableLists();
    void calculate();
    void linkCharacter();
    bool pointTarget() const;
    bool withSkill() const;
    void followTargetRule(ThrowingChoice before, ThrowingChoice after);
    void refuseThrow(const ThrowResult& thrown);
    std::optional<int> rollForThrow();
    void showScatter(const ScatterResult& scatter);

    // Speaks the whole throw to a screen reader once it has landed.
    Announcer* announcer = nullptr;
    DiceFinder diceWindow;
    CharacterFinder playersWindow;
};
