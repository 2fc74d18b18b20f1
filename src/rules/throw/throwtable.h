#pragma once

#include <array>

// One row of the throw table: a weight-to-strength ratio up to this limit
// throws the thrower's strength times this many metres.
struct ThrowRow
{
    double ratioLimit;
    double multiplier;
};

// The rules' throw distances, limits ascending and multipliers descending.
// The grenade window shows the two columns in its hidden lists, in this order.
inline constexpr std::array<ThrowRow, 18> throwTable = {{
    {0.05, 3.5},
    {0.06, 3},
    {0.1, 2.5},
    {0.15, 1.9},
    {0.2, 1.5},
    {0.25, 1.2},
    {0.375, 1},
    {0.5, 0.8},
    {0.75, 0.7},
    {1, 0.6},
    {1.25, 0.5},
    {1.5, 0.4},
    {2, 0.3},
    {2.5, 0.25},
    {3, 0.2},
    {4, 0.15},
    {5, 0.1},
    {10, 0.05},
}};
