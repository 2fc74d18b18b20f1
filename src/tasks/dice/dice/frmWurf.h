#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class Announcer;
class QCheckBox;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The dice window "Würfel": three dice, their sum, and the check box that
// tells the grenade window whether to roll here or to take the typed dice.
// The window never reads that check box itself: "Würfeln" always rolls.
class frmWurf final : public QWidget
{
    Q_OBJECT
public:
    explicit frmWurf(QWidget* parent = nullptr);

    QLineEdit* txtDice1 = nullptr;
    QLineEdit* txtDice2 = nullptr;
    QLineEdit* txtDice3 = nullptr;
    QLineEdit* txtSum = nullptr;
    QCheckBox* chkWurf = nullptr;
    QPushButton* cmdWurf = nullptr;

    // Rolls three dice into their boxes and writes their sum; a warning for
    // the sum has been shown and closed by the time it returns.
    void Wurf();

    // Writes the sum box and checks the sum, also when the box already shows
    // this text: the same critical failure twice is two warnings. Setting
    // the box's text directly checks only a changed text.
    void setSum(const QString& text);

    // The whole part of each die box, added up; no value while a box holds
    // no number. A roll's own dice always add up.
    std::optional<int> diceTotal() const;

    // For a throw: whether the dice can be taken, rolled here when
    // "Auto-Würfeln" is checked or typed in as numbers.
    bool canRollForThrow() const;

    // Rolls here, or writes the sum of the typed dice, and gives the sum
    // once any warning of it has been closed.
    int rollForThrow();

protected:
    void changeEvent(QEvent* event) override;

private:
    bool rollsHere() const;
    void checkSum();

    QLabel* equalsLabel = nullptr;
    Announcer* announcer = nullptr;
};
