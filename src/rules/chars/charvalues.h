#pragma once

// The values that a character sheet derives from the attributes by the basic
// rules: thrust and swing damage from ST, the load limits of the five
// encumbrance levels as multiples of ST, basic speed from GE and KO, move and
// dodge from basic speed, and parry and block as half the armed melee and
// shield skills. An encumbrance level lowers move and dodge by its number.

#include "common/numbertext.h"

#include <QString>

#include <array>

struct BasicDamage
{
    const char* thrust;
    const char* swing;
};

// Thrust and swing damage for ST 5 to 20; outside the table the sheet shows
// "Error". From ST 5 to 7 thrust and swing are alike, a point less for each
// point of ST less.
inline constexpr int damageTableFirstST = 5;
inline constexpr std::array<BasicDamage, 16> damageTable{{
    {"1W-5", "1W-5"}, // ST 5
    {"1W-4", "1W-4"},
    {"1W-3", "1W-3"},
    {"1W-3", "1W-2"}, // ST 8
    {"1W-2", "1W-1"},
    {"1W-2", "1W"},
    {"1W-1", "1W+1"},
    {"1W-1", "1W+2"},
    {"1W", "2W-1"},
    {"1W", "2W"},
    {"1W+1", "2W+1"},
    {"1W+1", "2W+2"},
    {"1W+2", "3W-1"},
    {"1W+2", "3W"},
    {"2W-1", "3W+1"},
    {"2W-1", "3W+2"}, // ST 20
}};

// The load limit of each encumbrance level is ST times its factor; the
// factors do not double from level to level.
inline constexpr std::array<int, 5> loadFactors{1, 2, 3, 6, 10};

// The five inputs as the boxes hold them.
struct CharInputs
{
    QString st;
    QString ge;
    QString ko;
    QString nahkampf; // armed melee skill
    QString schild;   // shield skill
};

// GE, KO and the skills count whole however large, as long as their whole
// part has at most fifteen digits, as many as a written number keeps.
inline constexpr double wholeInputLimit = 1e15;

struct CharValues
{
    QString stoss;
    QString schw;
    std::array<QString, 5> belastung;
    QString grundgeschw;
    QString bw;
    QString ausweichen;
    QString parieren;
    QString abblocken;

    // The inputs that do not count, and why; every output that depends on
    // one of them is empty. GE, KO or a skill is TooLarge when too large for
    // a sound value, ST OutOfRange when it does not round into the signed
    // 16-bit range.
    NumberProblem st = NumberProblem::None;
    NumberProblem ge = NumberProblem::None;
    NumberProblem ko = NumberProblem::None;
    NumberProblem nahkampf = NumberProblem::None;
    NumberProblem schild = NumberProblem::None;
};

// Every output text for the inputs, with move and dodge lowered by the
// encumbrance level (0 to 4; others count as the nearest).
CharValues deriveCharValues(const CharInputs& inputs, int level = 0);
