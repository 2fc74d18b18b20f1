#include "app/frmMain.h"
#include "app/toolkittexts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    // Before the first window, whose menus take their texts when built.
    LoadToolkitTranslations();
    frmMain window;
    window.show();
    return QApplication::exec();
}
