#pragma once

#include "chars/slotfiles.h"

#include <QString>

#include <array>
#include <vector>

class QAction;

// A menu caption that shows the name as it is: an "&" would otherwise mark
// the access key, and a tab would start the shortcut column.
QString playerCaption(const QString& name);

// Gives the entry of each listed slot the character's name and shows it. The
// entries of other slots stay as they are, so that only a deletion hides one.
void showPlayerEntries(const std::array<QAction*, slotCount>& entries, const std::vector<ListedChar>& listed);

// The same, and hides the entry of every slot that is not listed: the menu
// then shows exactly the characters that the folder holds.
void followPlayerEntries(const std::array<QAction*, slotCount>& entries,
                         const std::vector<ListedChar>& listed);
