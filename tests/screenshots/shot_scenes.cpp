/*
 * Registers a scene that pictures the main window, opens the shooting window through its menu
 * action and pictures it before and after one computation.
 */
#include "screenshots.h"

#include "app/frmMain.h"
#include "shot/frmShot.h"

#include "mainactions.h"

#include <QAction>

namespace {

void shootMainAndShot(ScreenshotSession& session)
{
    session.save(&session.main, QStringLiteral("main"));
    session.main.findChild<QAction*>(QStringLiteral("mnShot"))->trigger();
    // Looked up after the trigger, which opens it.
    auto* window = session.main.findChild<frmShot*>();
    session.save(window, QStringLiteral("shot-initial"));

    computeAShot(*window);
    session.save(window, QStringLiteral("shot-computed"));
    session.save(&session.main, QStringLiteral("main-with-shot"));
}

const bool registered = registerScene("shot", shootMainAndShot);

} // namespace
