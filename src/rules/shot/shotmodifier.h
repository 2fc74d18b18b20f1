#pragma once

// The shooting subsystem: CalcShot turns the situation of one ranged attack
// into the total modifier of the attacker's skill roll. Target size, speed and
// distance meet in the range table, lighting, vision aid and weather fold into
// one lighting value, and every other input adds a fixed amount from
// shottables.h. frmShot reads its controls into a ShotInput, calls CalcShot
// and shows the text and, as a tool tip, the contributions.

#include "common/numbertext.h"

#include <QString>

#include <array>
#include <cstddef>

struct ShotInput
{
    double distance = 10;     // metres
    double size = 2;          // metres
    double speed = 0;         // km/h
    int lighting = 0;         // -10 absolute darkness to 0 normal lighting
    int visionAid = 0;        // index 0 to 3
    int weather = 0;          // index 0 to 3
    int aimingAid = 0;        // index 0 to 3
    bool braced = false;
    int ownMovement = 0;      // index 0 to 2
    int weaponKind = 0;       // index 0 to 2
    bool offHand = false;
    bool popUpAttack = false;
    int opportunityFire = 0;  // index 0 to 6
    bool makingSure = false;
    int weaponCondition = -1; // list index -1 (nothing chosen) to 4
    int familiarity = 0;      // index 0 to 3
    int targetMovement = 0;   // index 0 to 4

    bool operator==(const ShotInput&) const = default;
};

// What one rule added to the total, with the words the game master reads it by.
struct ShotContribution
{
    const char16_t* label; // "Zielhilfe"
    Modifier value = 0;
};

inline constexpr std::size_t shotRuleCount = 12;

struct ShotResult
{
    Modifier total = 0;
    QString text; // "+3", "0", "-4"
    // One row per rule, in the order the rules apply them; the total is their sum.
    std::array<ShotContribution, shotRuleCount> contributions{};
};

// The range step of a value: the position of the last table entry strictly
// below it, plus 2 (2 when none is below it, 45 above the last entry).
int RangeIndex(double value);

// The lighting value after the vision aid and then the weather, -10 to 0.
Modifier effectiveLighting(int lighting, int visionAid, int weather);

// Indices outside their group's range count as the nearest valid one, so the
// total always lies between -102 and +46.
ShotResult CalcShot(const ShotInput& input);

// The text the result label shows: "+" before a positive total.
QString shotModifierText(Modifier total);

// One German line per non-zero contribution, the total last.
QString shotExplanation(const ShotResult& result);

// The result as a screen reader says it: "Gesamtmodifikator -4".
QString spokenShotResult(const ShotResult& result);
