#include "chars/frmPlayers.h"

#include "common/twips.h"

#include <QLineEdit>

frmPlayers::frmPlayers(frmMain& main, QWidget* parent)
    : QWidget(parent)
    , mainWindow(main)
{
    setObjectName(QStringLiteral("frmPlayers"));
    setWindowTitle(QStringLiteral("Spielerverwaltung"));
    FixClientSizeTwips(this, 5415, 7245);
    txtST = new QLineEdit(this);
    txtST->setObjectName(QStringLiteral("txtST"));
    txtGE = new QLineEdit(this);
    txtGE->setObjectName(QStringLiteral("txtGE"));
    txtWerfen = new QLineEdit(this);
    txtWerfen->setObjectName(QStringLiteral("txtWerfen"));
}
