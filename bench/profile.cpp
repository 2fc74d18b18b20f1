/*
 * Repeats one chosen piece of work while callgrind instruments the process. A main window over a
 * temporary folder of saved characters is built first and lives through all rounds: the click and
 * open figures work on it, while "baseline" and "startup" build and drop a window of their own
 * each round.
 */
#include "baseline.h"

#include "app/frmMain.h"
#include "chars/frmPlayers.h"
#include "chars/slotfiles.h"
#include "shot/frmShot.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QMainWindow>
#include <QRadioButton>
#include <QTemporaryDir>

#include <valgrind/callgrind.h>

#include <cstring>

// Repeats one figure's work under callgrind, collecting only after a warm-up
// round so that one-time font and style set-up stays out:
//   valgrind --tool=callgrind --collect-atstart=no ostrel_profile startup 20
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has already taken the options it knows out of argv, so the first word left
    // names the figure.
    const char* what = argc > 1 ? argv[1] : "startup";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    QTemporaryDir folder;
    for (int slot = 0; slot < slotCount; ++slot) {
        CharRecord hero;
        hero[fieldName] = QStringLiteral("Held %1").arg(slot);
        SaveChar(folder.path(), hero);
    }
    frmMain main(folder.path());
    main.show();
    QAction* shot = main.findChild<QAction*>(QStringLiteral("mnShot"));
    // Round 0 is the warm-up, so 20 rounds make 21 passes; with 0 rounds the instrumentation is
    // never started here.
    for (int round = 0; round <= rounds; ++round) {
        if (round == 1) {
            CALLGRIND_START_INSTRUMENTATION;
        }
        if (std::strcmp(what, "baseline") == 0) {
            QMainWindow window;
            BuildBareMainWindow(window);
            window.show();
            QApplication::processEvents();
        } else if (std::strcmp(what, "startup") == 0) {
            frmMain window(folder.path());
            window.show();
            QApplication::processEvents();
        } else if (std::strcmp(what, "erstellen") == 0) {
            frmPlayers& sheet = main.playersWindow();
            // The strength alternates, 12 in round 1 and 11 in round 2, so that no click finds the
            // values of the last one.
            sheet.txtST->setText(round % 2 == 0 ? QStringLiteral("11") : QStringLiteral("12"));
            sheet.cmdOK->click();
        } else if (std::strcmp(what, "open") == 0) {
            shot->trigger();
            QApplication::processEvents();
            shot->trigger();
        } else {
            // Any other word lands here. The window is opened in the warm-up alone and stays open,
            // and each round clicks the option that the round before did not.
            if (round == 0) {
                shot->trigger();
            }
            main.findChild<frmShot*>()->optZielhilfe[round % 2]->click();
        }
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    return 0;
}
