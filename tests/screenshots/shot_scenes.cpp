#include "screenshots.h"

#include "app/frmMain.h"
#include "shot/frmShot.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace {

void shootMainAndShot(ScreenshotSession& session)
{
    session.save(&session.main, QStringLiteral("main"));
    session.main.findChild<QAction*>(QStringLiteral("mnShot"))->trigger();
    auto* window = session.main.findChild<frmShot*>();
    session.save(window, QStringLiteral("shot-initial"));

    window->txtEntfernung->setText(QStringLiteral("25"));
    window->optCover[3]->click();
    window->optSicht[2]->click();
    window->sldBeleuchtung->setValue(-6);
    window->chkAbgestuetzt->click();
    window->cmdOK->click();
    session.save(window, QStringLiteral("shot-computed"));
    session.save(&session.main, QStringLiteral("main-with-shot"));
}

const bool registered = registerScene("shot", shootMainAndShot);

} // namespace
