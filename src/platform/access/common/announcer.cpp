#include "common/announcer.h"

#include <QAccessible>
#include <QMetaObject>

Announcer::Announcer(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::announce(const QString& text)
{
    if (!waiting) {
        QMetaObject::invokeMethod(this, &Announcer::tell, Qt::QueuedConnection);
    }
    waiting = text;
}

void Announcer::tell()
{
    setAccessibleName(waiting.value_or(QString()));
    waiting.reset();
    // Orca hears a notification when it is shown. It appears once; after
    // that each announcement tells of it going and coming again, as a hide
    // and a show would, without the widget's own hide and show, which look
    // for the window's focus and the widget under the mouse and so cost a
    // click of the sheet more than all its boxes do.
    if (isHidden()) {
        show();
        return;
    }
    QAccessibleEvent gone(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&gone);
    QAccessibleEvent back(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&back);
}
