#include "common/inputmark.h"

#include "common/windowkit.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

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
    // Every computation asks; the tool tip tells cheaply whether the box is
    // marked so already, so an unchanged box costs next to nothing.
    if (box->toolTip() == tip) {
        return;
    }
    if (!tip.isEmpty()) {
        giveBackground(box, QPalette::Base, QColor(255, 200, 200));
    } else {
        box->setPalette(QPalette()); // nothing of its own: the box looks as its window has it
    }
    box->setToolTip(tip);
}

std::optional<double> readMarkedBox(QLineEdit* box)
{
    const NumberReading reading = readBoxNumber(box->text());
    markProblem(box, reading.problem);
    return reading.usable();
}

void makeResultBox(QLineEdit* box)
{
    box->setReadOnly(true);
    giveBackground(box, QPalette::Base, QColor(224, 224, 224));
}
