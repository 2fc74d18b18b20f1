/*
 * Times bringing up the program's main window over a folder of ten character files against
 * bringing up the bare one. Both loops build, show and destroy a window within one iteration and
 * let pending events run in between, so teardown counts on both sides. The pair goes to
 * registerRatio with the figure 1.3.
 */
#include "baseline.h"
#include "ratios.h"

#include "app/frmMain.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Ten characters in the program's folder, as the menu reads them at start.
void writeTenCharacters(const QString& folder)
{
    for (int slot = 0; slot < 10; ++slot) {
        QFile file(QStringLiteral("%1/char%2.dat").arg(folder).arg(slot));
        if (!file.open(QIODevice::WriteOnly)) {
            return;
        }
        QByteArray record = "\"Held " + QByteArray::number(slot) + "\"\r\n\"12\",\"11\",\"10\",\"13\"\r\n";
        record += "\"1W+2\",\"1W-1\"\r\n\"5,75\",\"5\"\r\n\"5\",\"6,5\",\"4\"\r\n";
        record += "\"12\",\"24\",\"36\",\"72\",\"120\"\r\n\"3\"\r\n\"2\"\r\n\"14\",\"13\",\"12\",\"13\",\"8\"\r\n";
        file.write(record);
    }
}

void startupBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        QMainWindow window;
        BuildBareMainWindow(window);
        window.show();
        QApplication::processEvents();
    }
}

void startupOstrel(benchmark::State& state)
{
    // The files are written once ahead of the loop, which keeps the writing out of the timing; the
    // folder outlives every window built on it.
    QTemporaryDir folder;
    writeTenCharacters(folder.path());
    for (auto _ : state) {
        frmMain window(folder.path());
        window.show();
        QApplication::processEvents();
    }
}

BENCHMARK(startupBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(startupOstrel)->Unit(benchmark::kMicrosecond);

const bool registered = registerRatio({"start-up with ten characters, against a bare main window", "startupBaseline",
                                       "startupOstrel", 1.3});

} // namespace
