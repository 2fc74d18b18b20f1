#include "common/randomsource.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace {

constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ULL;

// The finaliser of SplitMix64: a bijection on 64 bits with full avalanche.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

RandomSource::RandomSource(std::uint64_t seed, Clock clockSource)
    : state(mix(seed + golden))
    , clock(std::move(clockSource))
{
}

void RandomSource::reseedFromClock()
{
    // Mixing the state itself in makes each re-seed a step of its own: the
    // same reading twice gives two different states, never the same one back.
    state = mix(state ^ mix(clock() + golden)) + golden;
}

std::uint64_t RandomSource::next()
{
    state += golden;
    return mix(state);
}

float RandomSource::draw()
{
    const auto top24 = static_cast<std::uint32_t>(next() >> 40);
    return static_cast<float>(top24) * (1.0F / 16777216.0F);
}

RandomSource::Clock RandomSource::systemClock()
{
    return [] {
        return static_cast<std::uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count());
    };
}

RandomSource& sharedRandom()
{
    static RandomSource source(RandomSource::systemClock()());
    return source;
}

int dieFromDraw(float r)
{
    return static_cast<int>(std::floor(static_cast<double>(r) * 6.0 + 1.0));
}
