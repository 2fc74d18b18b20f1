/*
 * Times single calls of the shot, throw and character computations and of the slot-file reads with
 * Google Benchmark. Each function prepares its input ahead of the loop, so only the loop body is
 * timed, and hands the result to DoNotOptimize so that the call is not dropped as unused. The two
 * file figures first save their own characters into a temporary folder, which goes away with the
 * function.
 */
#include "chars/charvalues.h"
#include "chars/slotfiles.h"
#include "shot/shotmodifier.h"
#include "throw/throwcalc.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The computations and the file layer on their own: plain figures per call.
void calcShot(benchmark::State& state)
{
    ShotInput input;
    input.distance = 25;
    input.lighting = -6;
    input.visionAid = 2;
    for (auto _ : state) {
        // The flag flips each round, so the call never sees the same input twice running and
        // cannot be worked out once ahead of the loop.
        input.braced = !input.braced;
        benchmark::DoNotOptimize(CalcShot(input));
    }
}

void calcThrow(benchmark::State& state)
{
    const QString weight = QStringLiteral("0,5");
    const QString strength = QStringLiteral("11");
    const QString throwing = QStringLiteral("14");
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcThrow(weight, strength, throwing, true));
    }
}

void deriveCharValues(benchmark::State& state)
{
    const CharInputs inputs{QStringLiteral("11"), QStringLiteral("13"), QStringLiteral("10"),
                            QStringLiteral("13"), QStringLiteral("8")};
    for (auto _ : state) {
        benchmark::DoNotOptimize(deriveCharValues(inputs, 0));
    }
}

CharRecord hero(const QString& name)
{
    CharRecord record;
    record[fieldIndex("txtName")] = name;
    record[fieldIndex("txtST")] = QStringLiteral("11");
    record[fieldIndex("txtGrundgeschw")] = QStringLiteral("5,75");
    record[fieldIndex("txtWerfen")] = QStringLiteral("12");
    return record;
}

void readChar(benchmark::State& state)
{
    QTemporaryDir folder;
    SaveChar(folder.path(), hero(QStringLiteral("Ingrid Weißhaupt")));
    // Relies on the one save into the empty folder having taken slot 0.
    const QString path = SlotPath(folder.path(), 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadChar(path));
    }
}

void listChars(benchmark::State& state)
{
    QTemporaryDir folder;
    for (int slot = 0; slot < slotCount; ++slot) {
        // Names run Held 0, Held 1 and so on, one save per slot, all before timing starts.
        SaveChar(folder.path(), hero(QStringLiteral("Held %1").arg(slot)));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListChars(folder.path()));
    }
}

BENCHMARK(calcShot);
BENCHMARK(calcThrow);
BENCHMARK(deriveCharValues);
// File access is reported in microseconds; the computations above keep the library's default of
// nanoseconds.
BENCHMARK(readChar)->Unit(benchmark::kMicrosecond);
BENCHMARK(listChars)->Unit(benchmark::kMicrosecond);

} // namespace
