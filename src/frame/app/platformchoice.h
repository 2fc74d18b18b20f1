#pragma once

#include <QByteArray>

// How the program meets the desktop: GNOME Shell takes a Wayland program's
// dialogs for ordinary windows, placing them at the work area's corner, and
// leaves the title bars to the program, which then draws them with buttons
// that a dialog should not have; through Xwayland it centres the dialogs
// over their window and draws their title bars itself. So in a GNOME
// Wayland session that has Xwayland the program runs as an X11 program,
// unless the user has chosen the platform. Other desktops, KDE Plasma among
// them, place and decorate Wayland dialogs themselves and are met natively.

// The platform plugin to ask for, from the session's QT_QPA_PLATFORM,
// XDG_CURRENT_DESKTOP, WAYLAND_DISPLAY and DISPLAY; empty to leave the
// choice to the toolkit.
QByteArray chosenPlatform(const QByteArray& qpaPlatform, const QByteArray& currentDesktop,
                          const QByteArray& waylandDisplay, const QByteArray& x11Display);

// Sets QT_QPA_PLATFORM as chosenPlatform() answers for this process's
// environment; called before the application object is made.
void choosePlatform();
