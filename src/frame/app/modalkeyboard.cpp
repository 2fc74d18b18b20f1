#include "app/modalkeyboard.h"

#include "common/x11focus.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Whether the window is the modal one or belongs to it, as its menus and
// its own dialogs do.
bool belongsTo(const QWindow* window, const QWindow* modal)
{
    for (const QWindow* one = window; one != nullptr; one = one->transientParent()) {
        if (one == modal) {
            return true;
        }
    }
    return false;
}

void giveBackKeyboard(QWindow* focused)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (focused == nullptr || modal == nullptr || modal->windowHandle() == nullptr
        || belongsTo(focused, modal->windowHandle())) {
        return;
    }
    // Qt 6.4: on Wayland the compositor is told only the dialog's parent,
    // not that the dialog is modal, so a click on the main window gives the
    // main window the keyboard, where Qt drops the keys, and Return and
    // Escape no longer reach the dialog. The modal window is raised and
    // activated again once the click has been taken: the wayland plugin
    // asks the compositor for an xdg-activation token with the serial of
    // the click on the main window, which now has the keyboard, and GNOME
    // Shell and KWin give the keyboard to the dialog on that token. Under
    // X11, KWin gives the X server's focus to the main window on the click
    // and ignores the toolkit's request to activate the dialog, which it
    // takes as under way; the program then gives the server's focus to the
    // dialog itself, which KWin follows.
    QPointer<QWidget> target(modal);
    QTimer::singleShot(0, modal, [target] {
        if (target != nullptr && target == QApplication::activeModalWidget() && target->isVisible()) {
            target->raise();
            target->activateWindow();
            setX11InputFocus(target->windowHandle());
        }
    });
}

} // namespace

void keepKeyboardInModalWindows()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, &giveBackKeyboard);
    // Qt 6.4: under X11 the toolkit keeps its focus in the modal window when
    // the server gives the keyboard to a window that it blocks.
    watchX11FocusIn(&giveBackKeyboard);
}
