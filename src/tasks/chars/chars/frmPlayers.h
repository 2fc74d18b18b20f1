#pragma once

// The characters subsystem. Up to ten player characters are kept in slot
// files in the program's folder (slotfiles.h), their fields in the order of
// one table (charfields.h); deriveCharValues derives damage, load limits, speed, move
// and defences from the attributes (charvalues.h). frmPlayers is the sheet of
// one character, its boxes built from the field table; it saves into the
// lowest free slot and loads and deletes through the chooser frmOpen. The
// main window's player menu lists the slots (playermenu.h). The frame hands
// the sheet a CharacterContext (charactercontext.h) with the folder, the slot
// path of the current character and the player menu; the sheet passes it on
// to the chooser.

#include "chars/slotfiles.h"
#include "common/inputmark.h"

#include <QWidget>

#include <array>

class Announcer;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CharacterContext;

// The character window "Spielerverwaltung". Nothing is computed while the
// user types; "Erstellen" and a click on an encumbrance level compute.
// Loading shows the stored derived values as they are.
class frmPlayers final : public QWidget
{
    Q_OBJECT
public:
    explicit frmPlayers(CharacterContext& characters, QWidget* parent = nullptr);

    QLineEdit* txtName = nullptr;
    QLineEdit* txtST = nullptr;
    QLineEdit* txtGE = nullptr;
    QLineEdit* txtIQ = nullptr;
    QLineEdit* txtKO = nullptr;
    QLineEdit* txtSchw = nullptr;
    QLineEdit* txtStoss = nullptr;
    QLineEdit* txtGrundgeschw = nullptr;
    QLineEdit* txtBW = nullptr;
    QLineEdit* txtAusweichen = nullptr;
    QLineEdit* txtParieren = nullptr;
    QLineEdit* txtAbblocken = nullptr;
    std::array<QLineEdit*, 5> txtBelastung{};
    QLineEdit* txtSR = nullptr;
    QLineEdit* txtPV = nullptr;
    QLineEdit* txtSchusswaffen = nullptr;
    QLineEdit* txtWerfen = nullptr;
    QLineEdit* txtUnbewNah = nullptr;
    QLineEdit* txtNahkampf = nullptr;
    QLineEdit* txtSchild = nullptr;

    std::array<QRadioButton*, 5> optBelastung{};

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdNew = nullptr;

    // Fills the sheet from the file at the current slot path without computing
    // or changing the level. When the file is gone or cannot be read, a
    // message says so, the sheet stays as it was and the result is false.
    bool ShowChar();

    // Empties the 24 boxes; the level and the current slot path stay.
    void ClearChar();

    // Computes the derived values for level 0 from the sheet's inputs.
    void CalcChar();

    // The 24 texts of the sheet in file order.
    CharRecord record() const;

private:
    void buildHeading();
    // The lines, captions and boxes where the sheet's table of places puts them.
    void buildSheet();
    void buildButtons();
    // The box of the field as the field table describes it, placed in twips.
    QLineEdit* fieldBox(std::size_t field, int left, int top, int width, Qt::Alignment alignment);

    enum class Purpose { Load, Delete };

    void showRecord(const CharRecord& texts);
    // Says why the file at the path cannot be shown, in the words of the action.
    void reportUnreadable(const QString& path, ReadError error, Purpose purpose);
    // Hides the player entry of the slot at the path, whose character is gone.
    void hideEntryOf(const QString& path);
    // Computes and tells a screen reader what changed.
    void computeAtLevel(int level);
    void showValuesAtLevel(int level);
    void erstellen();
    void save();
    void load();
    void remove();
    void chooseCharacter();

    CharacterContext& context;
    std::array<QLineEdit*, charFieldCount> sheet{};
    // The inputs that the last computation could not count.
    InputMarks marks;
    Announcer* announcer = nullptr;
};
