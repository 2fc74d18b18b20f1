#pragma once

#include <QString>
#include <QStringList>

// The toolkit's own texts (the buttons of a message box, a sub-window's
// system menu, a text box's context menu) come from Qt's German catalogue.
// The program has no settings, so it always speaks German: the catalogue is
// looked for beside the program first, where the portable package carries
// it, and then among the system's Qt translations.

// Where the catalogue is looked for, in that order.
QStringList toolkitTranslationFolders();

// Installs the catalogue from the first of the folders that holds it, in
// place of one installed before; the file loaded, or empty when none was
// found and the toolkit stays English.
QString loadToolkitTranslations(const QStringList& folders = toolkitTranslationFolders());
