#include "framefixture.h"

#include "common/accessibility.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

#ifdef Q_OS_WIN
// Under Wine some calls that Qt's windows platform makes for every window
// (EnableNonClientDpiScaling) fail as not implemented, and Qt reports each
// one; QtTest would count them towards its limit of warnings. They are
// passed over, and every other message goes on to the test's log and counts.
QtMessageHandler testLog = nullptr;

void passOverWineStubs(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.endsWith(QLatin1String("(120) (Call not implemented.)"))) {
        testLog(type, context, message);
    }
}
#endif

void quietenWine()
{
#ifdef Q_OS_WIN
    if (testLog == nullptr) {
        testLog = qInstallMessageHandler(passOverWineStubs);
        if (testLog == nullptr) {
            qInstallMessageHandler(nullptr); // no log of QtTest's: messages stay as they were
        }
    }
#endif
}

} // namespace

std::unique_ptr<frmMain> startFrame(const QString& folder)
{
    // The screen-reader pieces are switched on as the program's main() does.
    installAccessibility();
    quietenWine();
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
