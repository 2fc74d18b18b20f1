#include "common/announcer.h"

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

QString Announcer::told() const
{
    return isHidden() ? QString() : accessibleName();
}

void Announcer::tell()
{
    setAccessibleName(waiting.value_or(QString()));
    waiting.reset();
    // Orca hears a notification when it is shown, so the last one goes first.
    hide();
    show();
}
