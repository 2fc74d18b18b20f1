#pragma once

#include <QString>
#include <QStringList>

// The windows are measured in Liberation Sans, which not every machine has:
// the package carries it in the folder "fonts" beside the program, with its
// licence, and the program adds it to the toolkit's fonts before the first
// window, so that every label fits wherever the package is unpacked.

// The folder beside the program that holds its fonts.
QString programFontFolder(const QString& programFolder);

// Adds every TrueType font of that folder to the application's fonts and
// gives the families added; none when the folder is missing, as in a build
// run from its own folder.
QStringList loadProgramFonts(const QString& programFolder);
