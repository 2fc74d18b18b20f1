#pragma once

#include <QString>

class QLineEdit;

// An unreadable number is never answered with a message box at the table:
// the box turns light red and its tool tip says what it wants, until the
// next computation reads it.
void MarkUnreadable(QLineEdit* box, bool unreadable);

// The same mark with a tip of the caller's choice; an empty tip clears it.
void MarkInput(QLineEdit* box, const QString& tip);

// The tips of a marked box: no number at all, or one too large to compute with.
QString NotANumberTip();
QString TooLargeTip();

// The look of the boxes that only show results: read-only, light grey.
void MakeResultBox(QLineEdit* box);
