#pragma once

#include "common/numbertext.h"

#include <QString>

#include <optional>

class QLineEdit;

// The tip of a box with this problem; empty for none. A number outside its
// rule's range is worded by that rule, in rangeTip.
QString problemTip(NumberProblem problem, const QString& rangeTip = QString());

// An unreadable number is never answered with a message box at the table:
// the box turns light red and its tool tip says what it wants, until the
// next computation reads it. No problem clears the mark.
void markProblem(QLineEdit* box, NumberProblem problem, const QString& rangeTip = QString());

// Reads the box with readBoxNumber and marks it; the number when it can be
// computed with.
std::optional<double> readMarkedBox(QLineEdit* box);

// The look of the boxes that only show results: read-only, light grey.
void makeResultBox(QLineEdit* box);
