#include "common/accessibleevents.h"

#include <QAccessible>
#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

QAccessible::UpdateHandler handlerBefore = nullptr;

// The object that the screen reader was last told has the keyboard, and
// the part of it, an entry of a list, or -1 for the object itself.
struct ToldFocus
{
    QPointer<QObject> object;
    int part = -1;
};

ToldFocus& toldFocus()
{
    static ToldFocus focus;
    return focus;
}

void tellScreenReader(QAccessibleEvent* event)
{
    if (handlerBefore != nullptr) {
        handlerBefore(event);
        return;
    }
    // Qt hands an event to the platform's bridge only while no handler is
    // installed, so this one steps aside for the moment.
    const QAccessible::UpdateHandler self = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}

// A widget that has lost the keyboard, or has never had it, by the time
// Qt tells of it.
bool hasNoKeyboard(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget != nullptr && QApplication::focusWidget() != widget;
}

// Qt says that a window is active again whenever the keyboard moves between
// it and one of its drop-downs or menus, although the window never stopped
// being active. Orca takes it for a new window and reads the main window's
// title over the control the user has just reached. The window system's own
// activations reach the screen reader by another way and stay.
bool isRepeatedActivation(QAccessibleEvent* event)
{
    QAccessible::State changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    if (!changed.active) {
        return false;
    }
    changed.active = false;
    const QAccessibleInterface* window = event->accessibleInterface();
    return changed == QAccessible::State() && window != nullptr && window->role() == QAccessible::Window;
}

// A window or container whose focus has gone on to a control inside it.
bool handedFocusOn(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    const QWidget* focus = QApplication::focusWidget();
    return widget != nullptr && focus != nullptr && focus != widget && widget->isAncestorOf(focus);
}

bool isAfterItsEntry(const QAccessibleEvent* event)
{
    return event->child() < 0 && event->object() != nullptr && event->object() == toldFocus().object &&
           toldFocus().part >= 0;
}

void shape(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TableModelChanged:
        // Qt has already applied it to the list it belongs to, and passing it
        // on would apply it twice; the bridge has no use for it.
        return;
    case QAccessible::Focus:
        // A window that takes the focus hands it on to its control at once,
        // and a list to its current entry, and Qt tells the inner one first
        // and the outer one after it.
        if (handedFocusOn(event->object()) || isAfterItsEntry(event)) {
            return;
        }
        toldFocus() = {event->object(), event->child()};
        break;
    case QAccessible::StateChanged:
        if (isRepeatedActivation(event)) {
            return;
        }
        break;
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        if (event->object() == nullptr || event->object() != toldFocus().object || hasNoKeyboard(event->object())) {
            return;
        }
        break;
    default:
        break;
    }
    tellScreenReader(event);
}

} // namespace

void shapeAccessibleEvents()
{
    static const bool installed = [] {
        handlerBefore = QAccessible::installUpdateHandler(&shape);
        return true;
    }();
    Q_UNUSED(installed);
}
