#include "framefixture.h"

#include "common/accessibility.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWidget>

std::unique_ptr<frmMain> startFrame(const QString& folder)
{
    // The screen-reader pieces are switched on as the program's main() does.
    installAccessibility();
    auto frame = std::make_unique<frmMain>(folder);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get())) {
        return nullptr;
    }
    QApplication::setActiveWindow(frame.get());
    if (!QTest::qWaitForWindowActive(frame.get())) {
        return nullptr;
    }
    return frame;
}

QWidget* openThroughMenu(frmMain& frame, const QString& entry, const QString& window)
{
    auto* action = frame.findChild<QAction*>(entry);
    if (action == nullptr) {
        return nullptr;
    }
    action->trigger();
    return frame.findChild<QWidget*>(window);
}
