#include "screenshots.h"

#include "app/frmMain.h"
#include "app/programfonts.h"
#include "app/toolkittexts.h"
#include "common/accessibility.h"

#include "looks.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<std::string, Scene>& scenes()
{
    static std::map<std::string, Scene> all;
    return all;
}

} // namespace

bool registerScene(const char* name, Scene scene)
{
    scenes().emplace(name, std::move(scene));
    return true;
}

void ScreenshotSession::save(QWidget* window, const QString& name) const
{
    QApplication::processEvents();
    QWidget* framed = window->parentWidget() != nullptr && qobject_cast<QMdiSubWindow*>(window->parentWidget())
                          ? window->parentWidget()
                          : window;
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    framed->grab().save(path);
    QTextStream(stdout) << path << '\n';
}

int main(int argc, char* argv[])
{
    // The looks of looks.rows, by name, for ./dev screenshots to walk.
    if (argc > 1 && qstrcmp(argv[1], "--looks") == 0) {
        for (const Look& look : allLooks()) {
            std::printf("%s\n", qPrintable(look.name));
        }
        return 0;
    }
    // The look that OSTREL_LOOK names, set up before the application takes it.
    const QString look = qEnvironmentVariable("OSTREL_LOOK", QStringLiteral("default"));
    const LookSetup setup(look);
    if (!setup.failure().isEmpty()) {
        std::fprintf(stderr, "ostrel_screenshots: the look %s: %s\n", qPrintable(look), qPrintable(setup.failure()));
        return 1;
    }
    QApplication app(argc, argv);
    loadToolkitTranslations(); // as the program does, so the toolkit's buttons read German
    // The package's fonts, copied beside the renderer, loaded as the program loads them.
    loadProgramFonts(QCoreApplication::applicationDirPath());
    installAccessibility();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(folder);
    QTemporaryDir characters; // a scene never touches real character files
    for (auto& [name, scene] : scenes()) {
        frmMain main(characters.path());
        main.show();
        ScreenshotSession session{main, folder};
        scene(session);
    }
    return 0;
}
