/*
 * Fills a window passed in by the caller with an empty MDI workspace and four menus whose entries
 * have no handlers, then sizes it without showing it.
 */
#include "baseline.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

void BuildBareMainWindow(QMainWindow& window)
{
    window.setCentralWidget(new QMdiArea(&window));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("B&eenden"));
    QMenu* players = window.menuBar()->addMenu(QStringLiteral("&Spieler"));
    players->addAction(QStringLiteral("Spieler &verwalten"));
    players->addSeparator();
    // Ten entries without text, hidden as soon as they are made, so that the menu carries the cost
    // of creating them but shows no line for them.
    for (int i = 0; i < 10; ++i) {
        players->addAction(QString())->setVisible(false);
    }
    QMenu* action = window.menuBar()->addMenu(QStringLiteral("&Aktion"));
    for (const char* caption : {"&1. Schießen", "&2. Granaten", "&3. Würfeln"}) {
        action->addAction(QString::fromUtf8(caption))->setCheckable(true);
    }
    QMenu* colour = window.menuBar()->addMenu(QStringLiteral("&Farben"));
    for (const char* caption : {"Standard", "Schwarz", "Weiss"}) {
        colour->addAction(QString::fromUtf8(caption));
    }
    window.resize(800, 600);
}
