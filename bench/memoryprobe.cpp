/*
 * Prints the resident memory of this process after it has built one of two user interfaces: the
 * real program, or a plain Qt floor with twins made from a census file. In both cases the windows
 * are opened and the event loop settles before memory is read. A third mode opens and closes the
 * program's windows repeatedly and prints two readings to compare.
 */
#include "memoryprobe.h"

#include "census.h"
#include "floor.h"
#include "measure.h"

#include "app/frmMain.h"
#include "common/accessibility.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cstdio>

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // A line such as "VmRSS:   51234 kB" loses its six-character key and the padding, and
            // the part before the next space gives 51234.
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

namespace {

int floorWithTwins(const QString& censusFile)
{
    QList<WindowCensus> windows;
    {
        QFile file(censusFile);
        if (!file.open(QIODevice::ReadOnly)) {
            return 2;
        }
        for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
            windows.append(censusFromJson(value.toObject()));
        }
    }
    QMainWindow window;
    buildFloorMainWindow(window);
    window.show();
    for (const WindowCensus& census : windows) {
        openTwin(qobject_cast<QMdiArea*>(window.centralWidget()), census);
    }
    settle();
    std::printf("%ld\n", residentKiB());
    return 0;
}

} // namespace

int runMemoryProbe(const QString& which, const QString& censusFile)
{
    // Has to exist before the first settle(), which sees painting only through this watch and
    // would otherwise stop after one pass.
    const PaintWatch paints;
    if (which == QLatin1String("floor")) {
        return floorWithTwins(censusFile);
    }
    // Declared before the window that receives its path, so the directory is removed only after
    // the window is gone.
    const QTemporaryDir folder;
    installAccessibility();
    frmMain window(folder.path());
    window.show();
    if (which == QLatin1String("cycles")) {
        const auto cycle = [&window] {
            for (const TaskWindowRow& task : taskWindows) {
                QAction* action = window.findChild<QAction*>(QLatin1String(task.entry));
                action->trigger();
                settle();
                // A checkable entry closes its window when triggered a second time; for the others
                // the subwindow is deleted, so that each opening starts without the previous one.
                if (action->isCheckable()) {
                    action->trigger();
                } else {
                    delete window.findChild<QMdiSubWindow*>();
                }
            }
        };
        // The style keeps drawn pieces in Qt's pixmap cache, under keys that
        // name each new window's palette, so the first thousand openings fill
        // it up to its fixed limit of 10 MiB; the second thousand shows what
        // the windows themselves leave behind.
        for (int i = 0; i < 1000; ++i) {
            cycle();
        }
        const long before = residentKiB();
        for (int i = 0; i < 1000; ++i) {
            cycle();
        }
        std::printf("%ld %ld\n", before, residentKiB());
        return 0;
    }
    // Reached for any value other than "floor" and "cycles"; the windows all stay open until the
    // reading.
    for (const TaskWindowRow& task : taskWindows) {
        window.findChild<QAction*>(QLatin1String(task.entry))->trigger();
    }
    settle();
    std::printf("%ld\n", residentKiB());
    return 0;
}
