/*
 * Fills a window's controls with one fixed situation and clicks its cmdOK last, so that the
 * button's handler finds every value in place.
 */
#include "mainactions.h"

#include "dice/frmWurf.h"
#include "shot/frmShot.h"
#include "throw/frmGrenades.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

void computeAShot(frmShot& window)
{
    window.txtEntfernung->setText(QStringLiteral("25"));
    window.optCover[3]->click();
    window.optSicht[2]->click();
    window.sldBeleuchtung->setValue(-6);
    // click() toggles a check box, so this expects a window where the box is still clear.
    window.chkAbgestuetzt->click();
    window.cmdOK->click();
}

void throwAGrenade(frmGrenades& window, frmWurf& dice)
{
    dice.chkWurf->click();
    dice.txtDice1->setText(QStringLiteral("2"));
    dice.txtDice2->setText(QStringLiteral("3"));
    dice.txtDice3->setText(QStringLiteral("4"));
    window.txtGewicht->setText(QStringLiteral("0,5"));
    window.txtST->setText(QStringLiteral("11"));
    window.txtWerfen->setText(QStringLiteral("12"));
    window.chkFW->click();
    window.cmdOK->click();
}
