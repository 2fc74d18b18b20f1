#pragma once

#include "common/numbertext.h"

#include <QString>

#include <optional>

class QLineEdit;

// The tip of a box with this problem; empty for none. A number outside its
// rule's range is worded by that rule, in rangeTip.
QString ProblemTip(NumberProblem problem, const QString& rangeTip = QString());

// An unreadable number is never answered with a message box at the table:
// the box turns light red and its tool tip says what it wants, until the
// next computation reads it. No problem clears the mark.
void MarkProblem(QLineEdit* box, NumberProblem problem, const QString& rangeTip = QString());

// Reads the box with ReadBoxNumber and marks it; the number when it can be
// computed with.
std::optional<double> ReadMarkedBox(QLineEdit* box);

// The look of the boxes that only show results: read-only, light grey.
void MakeResultBox(QLineEdit* box);
