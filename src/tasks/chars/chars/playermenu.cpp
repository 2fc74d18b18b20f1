/*
 * Brings a fixed row of menu entries in line with a list of characters, each character's slot
 * number being the index of its entry.
 */
#include "chars/playermenu.h"

#include <QAction>

QString playerCaption(const QString& name)
{
    QString caption = name;
    // "Tom & Eva" becomes "Tom && Eva", which the menu shows with one "&".
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    caption.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return caption;
}

void showPlayerEntries(const std::array<QAction*, slotCount>& entries, const std::vector<ListedChar>& listed)
{
    for (const ListedChar& character : listed) {
        // Tested before the cast, which would turn -1 into a huge index.
        if (character.slot < 0 || character.slot >= slotCount) {
            continue;
        }
        QAction* entry = entries[static_cast<std::size_t>(character.slot)];
        entry->setText(playerCaption(character.name));
        entry->setVisible(true);
    }
}

void followPlayerEntries(const std::array<QAction*, slotCount>& entries,
                         const std::vector<ListedChar>& listed)
{
    std::array<bool, slotCount> present{};
    for (const ListedChar& character : listed) {
        if (character.slot >= 0 && character.slot < slotCount) {
            present[static_cast<std::size_t>(character.slot)] = true;
        }
    }
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
        // An entry that stays listed is not hidden even briefly; it only gets its text anew below.
        if (!present[slot]) {
            entries[slot]->setVisible(false);
        }
    }
    showPlayerEntries(entries, listed);
}
