/*
 * Adds a scene to the screenshot program that saves the dice window as opened and after a roll,
 * then the two warnings, each taken while its box is open.
 */
#include "screenshots.h"

#include "app/frmMain.h"
#include "common/randomsource.h"
#include "dice/frmWurf.h"

#include "messageboxwatcher.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace {

void shootDice(ScreenshotSession& session)
{
    // A fixed source, so that the rendered roll stays the same from run to run.
    sharedRandom() = RandomSource(3, [] { return std::uint64_t{0}; });
    MessageBoxWatcher boxes;
    // Set before the first write, because setSum() returns only once its warning is closed. The 8
    // tells the titles apart: it occurs in 18 but not in 17.
    boxes.whileOpen = [&session](const SeenMessageBox& seen) {
        if (QWidget* box = QApplication::activeModalWidget()) {
            session.save(box, seen.title.contains(u'8') ? QStringLiteral("dice-warning-18")
                                                        : QStringLiteral("dice-warning-17"));
        }
    };

    session.main.findChild<QAction*>(QStringLiteral("mnWurf"))->trigger();
    auto* window = session.main.findChild<frmWurf*>();
    session.save(window, QStringLiteral("dice-initial"));

    window->cmdWurf->click();
    session.save(window, QStringLiteral("dice-rolled"));

    window->setSum(QStringLiteral("18"));
    window->setSum(QStringLiteral("17"));
}

const bool registered = registerScene("dice", shootDice);

} // namespace
