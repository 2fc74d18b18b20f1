#pragma once

#include "chars/slotfiles.h"

#include <QDialog>

#include <vector>

class QListWidget;
class CharacterContext;

// The chooser "Charakter wählen...": lists the saved characters by name for
// loading and deleting. It is built afresh at every opening, which also
// refreshes the player menu, and runs modally over its owner, the program's
// main window. A double-click chooses the selected entry, Enter the entry
// the keyboard stands on: either sets the current slot path to that entry's,
// or empties it when there is none. The close box and Escape choose nothing.
class frmOpen final : public QDialog
{
    Q_OBJECT
public:
    explicit frmOpen(QWidget& owner, CharacterContext& characters);

    QListWidget* lstChars = nullptr;
    // Hidden; entry k is the slot path of the character named in entry k of lstChars.
    QListWidget* lstCharFile = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose();
    // Lists the saved characters, keeping the one chosen in the list, at the
    // opening and whenever the slot files change while it is open; gives them.
    std::vector<ListedChar> fillLists();
    void chooseRow(int row);

    CharacterContext& context;
};
