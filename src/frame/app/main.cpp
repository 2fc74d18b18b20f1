#include "app/commandline.h"
#include "app/frmMain.h"
#include "app/platformchoice.h"
#include "app/programfonts.h"
#include "app/toolkittexts.h"
#include "common/accessibility.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Before the toolkit looks for a display, which an answer does not need.
    if (const std::optional<int> answered = answerCommandLine(argc, argv)) {
        return *answered;
    }
    // Before the toolkit picks its platform plugin.
    choosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    // The desktop knows the program by its entry, ostrel.desktop, whatever
    // the program's file is called: the Wayland app id is this name, and the
    // X11 window class is the application name, as the entry's StartupWMClass says.
    QApplication::setDesktopFileName(QStringLiteral("ostrel"));
    // Before the first window, whose menus take their texts when built.
    loadToolkitTranslations();
    loadProgramFonts(QCoreApplication::applicationDirPath());
    installAccessibility();
    frmMain window;
    window.show();
    return QApplication::exec();
}
