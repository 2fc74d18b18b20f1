#include "common/inputmark.h"

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPalette>

namespace {

const QString& unreadableTip()
{
    static const QString tip = QStringLiteral("Bitte eine Zahl eingeben, z. B. 2,5");
    return tip;
}

} // namespace

void MarkUnreadable(QLineEdit* box, bool unreadable)
{
    // Every computation asks; the tool tip tells cheaply whether the box is
    // marked already, so an unchanged box costs next to nothing.
    if ((box->toolTip() == unreadableTip()) == unreadable) {
        return;
    }
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, unreadable ? QColor(255, 200, 200)
                                                : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(palette);
    box->setToolTip(unreadable ? unreadableTip() : QString());
}

void MakeResultBox(QLineEdit* box)
{
    box->setReadOnly(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(224, 224, 224));
    box->setPalette(palette);
}
