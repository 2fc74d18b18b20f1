#include "memoryprobe.h"

#include "baseline.h"

#include "app/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

int RunMemoryProbe(int argc, char* argv[], const char* which)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (std::strcmp(which, "baseline") == 0) {
        QMainWindow window;
        BuildBareMainWindow(window);
        window.show();
        QApplication::processEvents();
        std::printf("%ld\n", ResidentKiB());
        return 0;
    }
    frmMain window(folder.path());
    window.show();
    if (std::strcmp(which, "cycles") == 0) {
        const auto cycle = [&window] {
            for (const char* entry : {"mnShot", "mnGrenades", "mnWurf"}) {
                QAction* action = window.findChild<QAction*>(QLatin1String(entry));
                action->trigger();
                QApplication::processEvents();
                action->trigger();
            }
            window.playersWindow();
            QApplication::processEvents();
            delete window.findChild<QMdiSubWindow*>();
        };
        // The style keeps drawn pieces in Qt's pixmap cache, under keys that
        // name each new window's palette, so the first thousand openings fill
        // it up to its fixed limit of 10 MiB; the second thousand shows what
        // the windows themselves leave behind.
        for (int i = 0; i < 1000; ++i) {
            cycle();
        }
        const long before = ResidentKiB();
        for (int i = 0; i < 1000; ++i) {
            cycle();
        }
        std::printf("%ld %ld\n", before, ResidentKiB());
        return 0;
    }
    for (const char* entry : {"mnShot", "mnGrenades", "mnWurf", "mnPlayers"}) {
        window.findChild<QAction*>(QLatin1String(entry))->trigger();
    }
    QApplication::processEvents();
    std::printf("%ld\n", ResidentKiB());
    return 0;
}

namespace {

double probeMiB(const char* self, const char* which)
{
    std::vector<double> readings;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.start(QString::fromLocal8Bit(self), {QStringLiteral("--memory-probe"), QLatin1String(which)});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            return -1;
        }
        readings.push_back(child.readAllStandardOutput().trimmed().toDouble() / 1024.0);
    }
    std::sort(readings.begin(), readings.end());
    return readings[readings.size() / 2];
}

} // namespace

MemoryFigure MeasureWindowCycles(const char* self)
{
    MemoryFigure figure;
    if (ResidentKiB() < 0) {
        return figure;
    }
    QProcess child;
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--memory-probe"), QStringLiteral("cycles")});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        return figure;
    }
    const QList<QByteArray> readings = child.readAllStandardOutput().trimmed().split(' ');
    figure.baselineMiB = readings.value(0).toDouble() / 1024.0;
    figure.subjectMiB = readings.value(1).toDouble() / 1024.0;
    figure.measured = figure.baselineMiB > 0 && figure.subjectMiB > 0;
    figure.extraMiB = figure.subjectMiB - figure.baselineMiB;
    return figure;
}

MemoryFigure MeasureMemory(const char* self)
{
    MemoryFigure figure;
    if (ResidentKiB() < 0) {
        return figure;
    }
    figure.baselineMiB = probeMiB(self, "baseline");
    figure.subjectMiB = probeMiB(self, "ostrel");
    figure.measured = figure.baselineMiB > 0 && figure.subjectMiB > 0;
    figure.extraMiB = figure.subjectMiB - figure.baselineMiB;
    return figure;
}
