#pragma once

#include "desktopsession.h"

// GNOME as a game master has it: GNOME Shell, headless, on one virtual
// monitor, with its top bar and Xwayland. The suite asks the shell through
// an extension of its own, which lets the shell's Eval method answer, and
// clicks and types through a virtual pointer and keyboard of the shell's input.
// It takes shots with the shell's own screenshot object inside the shell,
// which its D-Bus interface keeps from other callers.
class GnomeDesktop final : public DesktopSession
{
public:
    static bool installed();

    explicit GnomeDesktop(QSize outputSize);

    QString currentDesktop() const override { return QStringLiteral("GNOME"); }
    QRect workArea() const override;
    QList<Window> windows() const override;
    bool clickInto(const QString& title, QPoint where) override;
    bool pressKey(Key key) override;
    bool shoot(const QString& pngPath) override;

private:
    // The value of a script that the shell runs, as JSON; empty when it fails.
    QByteArray evaluate(const QString& script) const;
};
