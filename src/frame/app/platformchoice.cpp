/*
 * Decides from four environment values whether Qt should be steered to the "xcb" plugin, and
 * writes that choice back into the environment for Qt to read at start-up.
 */
#include "app/platformchoice.h"

#include <QList>
#include <QtGlobal>

QByteArray chosenPlatform(const QByteArray& qpaPlatform, const QByteArray& currentDesktop,
                          const QByteArray& waylandDisplay, const QByteArray& x11Display)
{
    if (!qpaPlatform.isEmpty() || waylandDisplay.isEmpty() || x11Display.isEmpty()) {
        return {};
    }
    // XDG_CURRENT_DESKTOP is a list, "ubuntu:GNOME" on some systems.
    for (const QByteArray& desktop : currentDesktop.split(':')) {
        // An entry must match whole but in any case: "ubuntu:GNOME" splits into "ubuntu" and
        // "GNOME", and the second matches.
        if (desktop.trimmed().compare("GNOME", Qt::CaseInsensitive) == 0) {
            return QByteArrayLiteral("xcb");
        }
    }
    return {};
}

void choosePlatform()
{
    const QByteArray chosen = chosenPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_CURRENT_DESKTOP"),
                                             qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"));
    if (!chosen.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", chosen);
    }
}
