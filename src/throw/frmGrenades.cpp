/*
 * Sets up the grenade window's object name, title and fixed client size, measured in twips.
 */
#include "throw/frmGrenades.h"

#include "common/twips.h"

frmGrenades::frmGrenades(frmMain& main, QWidget* parent)
    : QWidget(parent)
    , mainWindow(main)
{
    setObjectName(QStringLiteral("frmGrenades"));
    setWindowTitle(QStringLiteral("Granaten"));
    FixClientSizeTwips(this, 4590, 4110);
}
