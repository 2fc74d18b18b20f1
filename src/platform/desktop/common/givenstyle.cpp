/*
 * Gives a window and the controls it holds at the time of the call one shared Fusion style, unless
 * the application already uses it.
 */
#include "common/givenstyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

const QString givenStyleName = QStringLiteral("fusion");

} // namespace

QStyle* givenStyle()
{
    // The application owns the style; once that is deleted, the QPointer reads null instead of
    // dangling.
    static QPointer<QStyle> shared;
    if (shared == nullptr) {
        shared = QStyleFactory::create(givenStyleName);
        shared->setParent(qApp);
    }
    return shared.data();
}

void drawInGivenStyle(QWidget* window)
{
    if (QApplication::style()->name() == givenStyleName) {
        return;
    }
    // A style set on a widget is not inherited by its children.
    QStyle* style = givenStyle();
    window->setStyle(style);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        control->setStyle(style);
    }
}
