#pragma once

// The question that the character sheet asks before a deletion, as the
// message box watcher sees it.

#include "messageboxwatcher.h"

#include <QString>

// The question before a deletion, with the given text.
SeenMessageBox askedToDelete(const QString& text);

// The question before deleting a character whose file can be read.
extern const SeenMessageBox deleteQuestion;
