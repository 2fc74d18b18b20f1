#include "common/inputmark.h"

#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QPalette>

namespace {

const char* const markedProperty = "ostrelMarkedUnreadable";

} // namespace

void MarkUnreadable(QLineEdit* box, bool unreadable)
{
    if (box->property(markedProperty).toBool() == unreadable) {
        return;
    }
    box->setProperty(markedProperty, unreadable);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, unreadable ? QColor(255, 200, 200)
                                                : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(palette);
    box->setToolTip(unreadable ? QStringLiteral("Bitte eine Zahl eingeben, z. B. 2,5") : QString());
}

void MakeResultBox(QLineEdit* box)
{
    box->setReadOnly(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(224, 224, 224));
    box->setPalette(palette);
}
