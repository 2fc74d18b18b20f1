#include "shot/shotmodifier.h"

#include <benchmark/benchmark.h>

namespace {

// The computations on their own: plain figures per call.
void calcShot(benchmark::State& state)
{
    ShotInput input;
    input.distance = 25;
    input.lighting = -6;
    input.visionAid = 2;
    for (auto _ : state) {
        input.braced = !input.braced;
        benchmark::DoNotOptimize(CalcShot(input));
    }
}

BENCHMARK(calcShot);

} // namespace
