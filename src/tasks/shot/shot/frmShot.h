#pragma once

#include "common/inputmark.h"
#include "common/numbertext.h"
#include "shot/shotmodifier.h"

#include <QWidget>

#include <array>
#include <optional>

class Announcer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;

// The shooting window "Schiessen": the game master describes one ranged
// attack and reads the total modifier in lblModi. Every click on an option,
// check box or list entry and every move of the slider recomputes; typing in
// the three number boxes waits for "Berechnen".
class frmShot final : public QWidget
{
    Q_OBJECT
public:
    explicit frmShot(QWidget* parent = nullptr);

    QLineEdit* txtEntfernung = nullptr;
    QLineEdit* txtGroesse = nullptr;
    QLineEdit* txtGeschw = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* lblModi = nullptr;
    QLabel* lblHell = nullptr;
    QSlider* sldBeleuchtung = nullptr;
    QComboBox* cmbZustand = nullptr;
    QListWidget* lstTabelle = nullptr;

    std::array<QRadioButton*, 4> optTyp{};
    std::array<QRadioButton*, 4> optWeather{};
    std::array<QRadioButton*, 7> optFeuerbereitschaft{};
    std::array<QRadioButton*, 4> optSicht{};
    std::array<QRadioButton*, 4> optZielhilfe{};
    std::array<QRadioButton*, 3> optMove{};
    std::array<QRadioButton*, 3> optWeapon{};
    std::array<QRadioButton*, 10> optCover{};
    std::array<QRadioButton*, 5> optMovement{};

    QCheckBox* chkVergewissern = nullptr;
    QCheckBox* chkAbgestuetzt = nullptr;
    QCheckBox* chkFalscheHand = nullptr;
    QCheckBox* chkPopUpAttack = nullptr;

    // Runs the computation on the controls' current values and shows it.
    void recompute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLeftColumn();
    void buildWeaponFrame();
    void buildVisibilityFrame();
    void buildOpportunityFireFrame();
    void buildAttackerFrame();
    void buildTargetFrame();
    void buildRangeList();
    bool filterNumberKey(const QEvent* event);
    // What keeps the boxes from giving a result, in words, as they are marked.
    QString unreadableBoxes() const;

    // The three number boxes, in the order in which they are read and named.
    std::array<QLineEdit*, 3> numberBoxes() const;
    // The number boxes' texts as numbers, in the order of numberBoxes; a read
    // only, which marks nothing.
    std::array<NumberReading, 3> readNumberBoxes() const;
    // The controls as the computation reads them, with the numbers read from
    // the boxes; none while a number box holds no number.
    std::optional<ShotInput> inputWith(const std::array<NumberReading, 3>& numbers) const;
    // The controls as they stand now, read without marking anything.
    std::optional<ShotInput> readInput() const;

    // What the last computation was made for, so that the choice of a
    // condition that its own change has computed already is not computed
    // twice; none when it gave no result.
    std::optional<ShotInput> lastComputed;
    // The number boxes that the last computation found unreadable.
    InputMarks marks;

    // Speaks each result to a screen reader as it is shown.
    Announcer* announcer = nullptr;
};
