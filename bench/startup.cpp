#include "floor.h"

#include "app/frmMain.h"
#include "common/accessibility.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <memory>

// The start-up figures' two programs in one executable, so that both load
// the same code: "program FOLDER" starts as the program's main() does,
// "floor FOLDER" starts the bare program; either ends as soon as its main
// window has been painted once. With "window" after the folder, callgrind
// (run with --collect-atstart=no) counts only the main window's part, from
// building it to its first paint, and the wall time of that part is printed.
namespace {

class QuitWhenPainted final : public QObject
{
public:
    QuitWhenPainted(QWidget* window, bool counted)
        : target(window)
        , counting(counted)
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == target) {
            // The quit waits for the rest of the window's paint pass.
            painted = true;
            QMetaObject::invokeMethod(
                QApplication::instance(),
                [this] {
                    if (counting) {
                        CALLGRIND_TOGGLE_COLLECT;
                    }
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* target;
    bool counting;
    bool painted = false;
};

// Shows the window and runs the event loop until it has been painted once.
int showUntilPainted(QWidget& window, bool counted)
{
    const QuitWhenPainted quit(&window, counted);
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool known = (argc == 3 || (argc == 4 && std::strcmp(argv[3], "window") == 0))
                       && (std::strcmp(argv[1], "program") == 0 || std::strcmp(argv[1], "floor") == 0);
    if (!known) {
        return 2;
    }
    const bool program = std::strcmp(argv[1], "program") == 0;
    const bool windowOnly = argc == 4;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    if (windowOnly) {
        // The toolkit's own first steps (the font database, the style, the
        // first window of the platform) are left to a bare window before.
        QMainWindow first;
        buildFloorMainWindow(first);
        showUntilPainted(first, false);
    }
    QElapsedTimer clock;
    clock.start();
    if (windowOnly) {
        CALLGRIND_TOGGLE_COLLECT;
    }
    std::unique_ptr<QMainWindow> window;
    if (program) {
        installAccessibility();
        window = std::make_unique<frmMain>(folder);
    } else {
        window = std::make_unique<QMainWindow>();
        buildFloorMainWindow(*window);
        showFloorPlayers(*window, folder);
    }
    const int status = showUntilPainted(*window, windowOnly);
    if (windowOnly) {
        std::printf("%lld\n", static_cast<long long>(clock.nsecsElapsed()));
    }
    return status;
}
