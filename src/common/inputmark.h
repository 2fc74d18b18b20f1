#pragma once

class QLineEdit;

// An unreadable number is never answered with a message box at the table:
// the box turns light red and its tool tip says what it wants, until the
// next computation reads it.
void MarkUnreadable(QLineEdit* box, bool unreadable);

// The look of the boxes that only show results: read-only, light grey.
void MakeResultBox(QLineEdit* box);
