#pragma once

#include "common/numbertext.h"

#include <QString>

#include <utility>
#include <vector>

class QLineEdit;

// The tip of a box with this problem; empty for none. A number outside its
// rule's range is worded by that rule, in rangeTip.
QString problemTip(NumberProblem problem, const QString& rangeTip = QString());

// An unreadable number is never answered with a message box at the table:
// the box turns light red and its tool tip says what it wants, until the
// next computation reads it. No problem clears the mark. This writes the
// box, whatever it showed before; a window marks through its InputMarks.
void markProblem(QLineEdit* box, NumberProblem problem, const QString& rangeTip = QString());

// Which of a window's number boxes are marked, and with which tip. The
// window holds this value and marks its boxes through it after each
// computation; the boxes' look and tool tips are written from it, and what
// the marks say is read from it, never from the boxes. Reading a box is a
// read only: nothing is marked until a computation has judged it.
class InputMarks final
{
public:
    // Marks the box with the tip of the problem, or clears its mark for
    // none. Every computation marks all of its boxes, so a box is written
    // only when its mark changes: an unchanged box costs next to nothing.
    void mark(QLineEdit* box, NumberProblem problem, const QString& rangeTip = QString());

    // Clears the mark of every box, as when the boxes get texts that no
    // computation has judged yet.
    void clear();

    // The tip that the box is marked with; empty when it is not marked.
    QString tipOf(const QLineEdit* box) const;

    bool operator==(const InputMarks&) const = default;

private:
    // Each marked box with its tip, in the order in which it was marked.
    std::vector<std::pair<QLineEdit*, QString>> marked;
};

// The look of the boxes that only show results: read-only, light grey.
void makeResultBox(QLineEdit* box);
