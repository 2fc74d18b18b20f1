#include "common/inputmark.h"

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPalette>

QString NotANumberTip()
{
    return QStringLiteral("Bitte eine Zahl eingeben, z. B. 2,5");
}

QString TooLargeTip()
{
    return QStringLiteral("Diese Zahl ist zu groß, um damit zu rechnen");
}

void MarkUnreadable(QLineEdit* box, bool unreadable)
{
    MarkInput(box, unreadable ? NotANumberTip() : QString());
}

void MarkInput(QLineEdit* box, const QString& tip)
{
    // Every computation asks; the tool tip tells cheaply whether the box is
    // marked so already, so an unchanged box costs next to nothing.
    if (box->toolTip() == tip) {
        return;
    }
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, !tip.isEmpty() ? QColor(255, 200, 200)
                                                    : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(palette);
    box->setToolTip(tip);
}

void MakeResultBox(QLineEdit* box)
{
    box->setReadOnly(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(224, 224, 224));
    box->setPalette(palette);
}
