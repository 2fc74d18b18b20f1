#pragma once

#include "desktopsession.h"

// KDE Plasma's window manager as a game master has it: KWin on a virtual
// output, with Xwayland. The suite asks KWin through scripts of its own,
// which print their answers into KWin's log.
class KwinDesktop final : public DesktopSession
{
public:
    static bool installed();

    explicit KwinDesktop(QSize outputSize);

    QString currentDesktop() const override { return QStringLiteral("KDE"); }
    QRect workArea() const override;
    QList<Window> windows() const override;
    // KWin takes no input from outside without a Wayland client of the
    // suite's own; the window is given the focus through KWin's script
    // interface instead, which activates a window as a click on it does.
    bool clickInto(const QString& title, QPoint where) override;

private:
    // Runs a script in KWin and gives what it printed; empty when it fails.
    QByteArray script(const QString& text) const;

    QString log;
    mutable int scripts = 0;
};
