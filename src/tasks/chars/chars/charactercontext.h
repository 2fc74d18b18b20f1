#pragma once

#include "chars/slotfiles.h"

#include <QString>

#include <vector>

// What the character sheet and the chooser need of the program around them:
// the folder of the slot files, the slot path of the current character, which
// the chooser sets and the sheet loads and deletes, and the player menu, whose
// entries follow the saved characters. The frame hands it to both; neither
// knows more of the frame.
class CharacterContext
{
public:
    virtual QString slotFolder() const = 0;

    // The slot path of the current character, or empty.
    virtual QString currentSlotPath() const = 0;
    virtual void setCurrentSlotPath(const QString& path) = 0;

    // Gives the player entry of each listed character its name and shows it;
    // hides none.
    virtual void showPlayerEntries(const std::vector<ListedChar>& listed) = 0;

    // Hides the player entry of a slot whose character is gone.
    virtual void hidePlayerEntry(int slot) = 0;

protected:
    // The windows use the context, they never own it.
    ~CharacterContext() = default;
};
