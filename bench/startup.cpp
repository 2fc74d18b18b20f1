#include "floor.h"

#include "app/frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include <cstring>
#include <memory>

// The start-up figure's two programs in one executable, so that both load
// the same code: "program FOLDER" starts as the program's main() does,
// "floor FOLDER" starts the bare program; either ends as soon as its main
// window has been painted once.
namespace {

class QuitWhenPainted final : public QObject
{
public:
    explicit QuitWhenPainted(QWidget* window)
        : target(window)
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
            QMetaObject::invokeMethod(QApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* target;
    bool painted = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 || (std::strcmp(argv[1], "program") != 0 && std::strcmp(argv[1], "floor") != 0)) {
        return 2;
    }
    const bool program = std::strcmp(argv[1], "program") == 0;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    std::unique_ptr<QMainWindow> window;
    if (program) {
        window = std::make_unique<frmMain>(folder);
    } else {
        window = std::make_unique<QMainWindow>();
        BuildFloorMainWindow(*window);
        ShowFloorPlayers(*window, folder);
    }
    const QuitWhenPainted quit(window.get());
    window->show();
    return QApplication::exec();
}
