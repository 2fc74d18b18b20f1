#pragma once

// The words of the character sheet: every message it shows, with its icon,
// its title and its text, for the outcome of the slot files that calls for it,
// and what a screen reader hears of a computation.

#include "chars/slotfolder.h"
#include "chars/slotsave.h"
#include "common/messagetext.h"

#include <QString>

// A failed save says why and that the character was not saved: a text that
// cannot be stored by the caption of its field, a folder that refuses
// writing by its path. A save refused before anything was written is a
// warning, one that failed while writing an error.
MessageText saveFailureMessage(SaveError error, const QString& folder, const QString& fieldCaption);

// Why the file at the path cannot be shown, in the words of the action.
MessageText loadFailureMessage(ReadError error, const QString& path);
MessageText deleteRefusalMessage(ReadError error, const QString& path);

// The question before a deletion: of the character that the sheet shows, or
// of a slot whose file cannot be read and whose character has no name.
MessageText deleteQuestion();
MessageText unreadableDeleteQuestion(const QString& path);

// A file that stayed although the game master answered Yes.
MessageText deleteFailureMessage(const QString& path);

// A computation of the sheet as a screen reader hears it: each derived value
// that it changed, by its caption and in the order of the record ("BW 2,
// Ausweichen 2"), an emptied one as "leer"; "Werte unverändert" when none
// changed.
QString spokenValueChanges(const CharRecord& before, const CharRecord& after);
