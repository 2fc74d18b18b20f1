/*
 * Registers a scene that pictures the grenade window as opened, after a hit and after a miss, then
 * the main window around it.
 */
#include "screenshots.h"

#include "app/frmMain.h"
#include "common/randomsource.h"
#include "dice/frmWurf.h"
#include "throw/frmGrenades.h"

#include "mainactions.h"
#include "messageboxwatcher.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace {

void shootGrenades(ScreenshotSession& session)
{
    // The shared source is replaced before the window opens, with a function that always returns
    // zero, so it brings no variation between runs.
    sharedRandom() = RandomSource(5, [] { return std::uint64_t{0}; });
    MessageBoxWatcher boxes;
    session.main.findChild<QAction*>(QStringLiteral("mnGrenades"))->trigger();
    auto* window = session.main.findChild<frmGrenades*>();
    session.save(window, QStringLiteral("grenades-initial"));

    frmWurf& dice = session.main.diceWindow();
    throwAGrenade(*window, dice);
    session.save(window, QStringLiteral("grenades-hit"));

    // Both boxes are filled directly, and the click evaluates them.
    dice.txtDice3->setText(QStringLiteral("6"));
    window->txtWerfen->setText(QStringLiteral("8"));
    window->cmdOK->click();
    session.save(window, QStringLiteral("grenades-miss"));
    session.save(&session.main, QStringLiteral("main-with-grenades"));
}

const bool registered = registerScene("throw", shootGrenades);

} // namespace
