#include "chars/frmPlayers.h"

#include "common/twips.h"

frmPlayers::frmPlayers(frmMain& main, QWidget* parent)
    : QWidget(parent)
    , mainWindow(main)
{
    setObjectName(QStringLiteral("frmPlayers"));
    setWindowTitle(QStringLiteral("Spielerverwaltung"));
    FixClientSizeTwips(this, 5415, 7245);
}
