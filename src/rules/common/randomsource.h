#pragma once

#include <cstdint>
#include <functional>

// The dice and the scatter direction draw from one random source. Before each
// draw the caller re-seeds it from the clock; the clock
// reading is folded into the current state, so an unchanged reading never
// restarts the sequence and three dice of one roll stay independent.
class RandomSource final
{
public:
    // Any monotone or wall-clock reading; only its bits matter.
    using Clock = std::function<std::uint64_t()>;

    explicit RandomSource(std::uint64_t seed, Clock clock = systemClock());

    // Folds the clock's present reading into the state.
    void reseedFromClock();

    // Uniform over [0, 1) in single precision: the top 24 bits of the next
    // 64-bit output, so every value is a multiple of 2^-24 and 1.0 never comes.
    float draw();

    static Clock systemClock();

private:
    std::uint64_t next();

    std::uint64_t state;
    Clock clock;
};

// The program's one source, shared by the dice and the grenade window.
RandomSource& sharedRandom();

// A die from a draw r in [0, 1): Int(r * 6 + 1), formed in double precision, 1 to 6.
int dieFromDraw(float r);
