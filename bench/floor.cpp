/*
 * Builds a main window that matches the program's at start and checks that it still does.
 * buildFloorMainWindow creates the menus from one constant table and leaves the player entries
 * hidden; showFloorPlayers then fills those from the slot files, so it needs a window that was
 * built first. floorDifference turns both windows into lists of text lines and reports the first
 * pair that differs.
 */
#include "floor.h"

#include "app/programicon.h"
#include "chars/slotfolder.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <array>
#include <string_view>

namespace {

struct Entry
{
    const char* caption;
    const char* name;
    bool checkable = false;
};

struct Menu
{
    const char* title;
    const char* name;
    // A menu with fewer than four entries leaves the rest with a null caption, which ends the loop
    // in buildFloorMainWindow.
    std::array<Entry, 4> entries;
};

constexpr std::array<Menu, 4> menus = {{
    {"&Datei", "mnFile", {{{"B&eenden", "mnExit"}}}},
    {"&Spieler", "mnPlayerz", {{{"Spieler &verwalten", "mnPlayers"}}}},
    {"&Aktion",
     "mnAction",
     {{{"&1. Schießen", "mnShot", true}, {"&2. Granaten", "mnGrenades", true}, {"&3. Würfeln", "mnWurf", true}}}},
    {"&Farben", "mnColor", {{{"Standard", "mnColor1"}, {"Schwarz", "mnColor2"}, {"Weiss", "mnColor3"}}}},
}};

QString describe(const QAction* action)
{
    return QStringLiteral("%1 \"%2\"%3%4%5")
        .arg(action->objectName(), action->text())
        .arg(action->isVisible() ? "" : " hidden")
        .arg(action->isCheckable() ? " checkable" : "")
        .arg(action->isSeparator() ? " separator" : "");
}

// Writes the properties in a fixed order, one per line, so that two windows can be compared line
// by line.
QStringList describe(const QMainWindow& window)
{
    QStringList lines{QStringLiteral("title %1").arg(window.windowTitle()),
                      QStringLiteral("font %1").arg(window.font().toString()),
                      QStringLiteral("menu bar font %1").arg(window.menuBar()->font().toString())};
    for (const QAction* top : window.menuBar()->actions()) {
        lines.append(QStringLiteral("menu ") + describe(top));
        // A drop-down is not painted at start, so its font is not compared.
        if (const QMenu* menu = top->menu()) {
            lines.append(QStringLiteral("  named %1").arg(menu->objectName()));
            for (const QAction* action : menu->actions()) {
                lines.append(QStringLiteral("  entry ") + describe(action));
            }
        }
    }
    return lines;
}

} // namespace

void buildFloorMainWindow(QMainWindow& window)
{
    window.setObjectName(QStringLiteral("floor"));
    window.setWindowTitle(QStringLiteral("Ostrel® - G.U.R.P.S. Tool"));
    window.setWindowIcon(programIcon());
    QFont font;
    // Qt goes through the families in order and takes the first one available.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Helvetica")});
    font.setPointSize(8);
    window.setFont(font);
    window.setCentralWidget(new QMdiArea(&window));
    for (const Menu& m : menus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(m.title));
        menu->setObjectName(QLatin1String(m.name));
        for (const Entry& e : m.entries) {
            if (e.caption == nullptr) {
                break;
            }
            QAction* action = menu->addAction(QString::fromUtf8(e.caption));
            action->setObjectName(QLatin1String(e.name));
            action->setCheckable(e.checkable);
        }
        // Only this menu gets more than its table entries: a separator and ten hidden entries
        // without captions, mnPlayer(0) to mnPlayer(9).
        if (std::string_view(m.name) == "mnPlayerz") {
            menu->addSeparator()->setObjectName(QStringLiteral("mnNull"));
            for (int i = 0; i < 10; ++i) {
                QAction* player = menu->addAction(QString());
                player->setObjectName(QStringLiteral("mnPlayer(%1)").arg(i));
                player->setVisible(false);
            }
        }
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->geometry());
    }
}

void showFloorPlayers(QMainWindow& window, const QString& folder)
{
    // Drops the first two actions, the manage entry and the separator, so that list index and slot
    // number agree: players[0] is mnPlayer(0).
    const QList<QAction*> players = window.findChild<QMenu*>(QStringLiteral("mnPlayerz"))->actions().mid(2);
    for (int slot = 0; slot < 10 && slot < players.size(); ++slot) {
        QFile file(SlotPath(folder, slot));
        // A slot whose file cannot be opened keeps its entry hidden.
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray line = file.readLine();
        // Takes what stands between the first two quotes. For a line starting with "Ingrid" in
        // quotes, open is 0 and close is 7, so six characters are taken from position 1.
        const qsizetype open = line.indexOf('"');
        const qsizetype close = line.indexOf('"', open + 1);
        players[slot]->setText(QString::fromLatin1(line.mid(open + 1, close - open - 1)));
        players[slot]->setVisible(true);
    }
}

QString floorDifference(const QMainWindow& program, const QMainWindow& floor)
{
    const QStringList expected = describe(program);
    const QStringList found = describe(floor);
    // Runs to the end of the longer list. Past the end value() gives an empty string, so a line
    // that only one window has shows up as a difference.
    for (qsizetype i = 0; i < std::max(expected.size(), found.size()); ++i) {
        if (expected.value(i) != found.value(i)) {
            return QStringLiteral("the program has \"%1\", the floor \"%2\"").arg(expected.value(i), found.value(i));
        }
    }
    return QString();
}
