#pragma once

#include "desktopsession.h"

#include <QProcess>

#include <memory>

// KDE Plasma's window manager as a game master has it: KWin on a virtual
// output, with Xwayland. The suite asks KWin through scripts of its own,
// which print their answers into KWin's log, and clicks and types through
// a device of KWin's fake-input protocol, which KWin takes for one of its seat.
// It takes shots through KWin's screenshot interface, with a program of
// the suite's own.
class KwinDesktop final : public DesktopSession
{
public:
    static bool installed();

    explicit KwinDesktop(QSize outputSize);
    ~KwinDesktop() override;

    KwinDesktop(const KwinDesktop&) = delete;
    KwinDesktop& operator=(const KwinDesktop&) = delete;

    QString currentDesktop() const override { return QStringLiteral("KDE"); }
    QRect workArea() const override;
    QList<Window> windows() const override;
    bool clickInto(const QString& title, QPoint where) override;
    bool pressKey(Key key) override;
    bool shoot(const QString& pngPath) override;

private:
    // Runs a script in KWin and gives what it printed; empty when it fails.
    QByteArray script(const QString& text) const;

    // Gives the device a command and waits for its "ok"; false when it fails.
    bool tell(const QString& command);

    QString log;
    std::unique_ptr<QProcess> input;
    mutable int scripts = 0;
};
