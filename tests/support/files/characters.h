#pragma once

// A character and small helpers that the character suites share.

#include "chars/slotfiles.h"

#include <QByteArray>
#include <QStringList>

// A whole character, in the order of the slot file: name, attributes,
// damage, speed and move, defences, load limits, resistance, passive
// defence and skills, with an umlaut, a "ß" and decimal commas.
extern const QStringList ingrid;

// The object names of the sheet's 24 boxes in the same order, as the field
// table gives them.
extern const QStringList boxNames;

// The texts as a record; missing texts are empty.
CharRecord recordOf(const QStringList& texts);

QStringList textsOf(const CharRecord& record);

// The bytes of a file, or "<missing>" when it cannot be read.
QByteArray contents(const QString& path);

// Writes the texts into the slot of the folder as a slot file, failing the
// test when the slot is taken already, a text cannot be stored or the file
// is not written whole.
void saveSlot(const QString& folder, int slot, const QStringList& texts);
