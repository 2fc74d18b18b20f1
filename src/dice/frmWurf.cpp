/*
 * Sets up the dice window's name, title and client size in twips.
 */
#include "dice/frmWurf.h"

#include "common/twips.h"

frmWurf::frmWurf(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmWurf"));
    setWindowTitle(QStringLiteral("Würfel"));
    FixClientSizeTwips(this, 2940, 1155);
}
