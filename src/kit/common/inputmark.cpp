/*
 * Turns the problem found in a number box into a tip, a red background and a record of both. The
 * tip text drives everything: an empty one means unmarked, so the same comparison decides whether
 * a box is written and whether it is listed. InputMarks writes boxes through markProblem() and
 * keeps its list in step.
 */
#include "common/inputmark.h"

#include "common/windowkit.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

QString problemTip(NumberProblem problem, const QString& rangeTip)
{
    switch (problem) {
    case NumberProblem::None:
        break;
    case NumberProblem::NotANumber:
        return QStringLiteral("Bitte eine Zahl eingeben, z. B. 2,5");
    case NumberProblem::TooLarge:
        return QStringLiteral("Diese Zahl ist zu groß, um damit zu rechnen");
    case NumberProblem::OutOfRange:
        return rangeTip;
    }
    return QString();
}

void markProblem(QLineEdit* box, NumberProblem problem, const QString& rangeTip)
{
    const QString tip = problemTip(problem, rangeTip);
    if (!tip.isEmpty()) {
        giveBackground(box, QPalette::Base, QColor(255, 200, 200));
    } else {
        box->setPalette(QPalette()); // nothing of its own: the box looks as its window has it
    }
    box->setToolTip(tip);
}

void InputMarks::mark(QLineEdit* box, NumberProblem problem, const QString& rangeTip)
{
    const QString tip = problemTip(problem, rangeTip);
    const auto held = std::find_if(marked.begin(), marked.end(), [box](const auto& entry) { return entry.first == box; });
    // Nothing changes when an unlisted box has no problem or a listed one keeps its tip. Past this
    // return, an empty tip means that the box is listed, so erase() below has a valid entry.
    if (held == marked.end() ? tip.isEmpty() : held->second == tip) {
        return;
    }
    markProblem(box, problem, rangeTip);
    if (tip.isEmpty()) {
        marked.erase(held);
    } else if (held == marked.end()) {
        marked.emplace_back(box, tip);
    } else {
        held->second = tip;
    }
}

void InputMarks::clear()
{
    for (const auto& entry : marked) {
        markProblem(entry.first, NumberProblem::None);
    }
    // The list is emptied only after the loop, which needs it to find the boxes.
    marked.clear();
}

QString InputMarks::tipOf(const QLineEdit* box) const
{
    const auto held = std::find_if(marked.begin(), marked.end(), [box](const auto& entry) { return entry.first == box; });
    return held == marked.end() ? QString() : held->second;
}

void makeResultBox(QLineEdit* box)
{
    box->setReadOnly(true);
    giveBackground(box, QPalette::Base, QColor(224, 224, 224));
}
