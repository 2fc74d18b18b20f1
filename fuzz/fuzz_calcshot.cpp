#include "fuzzinput.h"
#include "fuzzstacks.h"

#include "shot/shotmodifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The rules' tables, written out here again on purpose: the oracle must not
// read the program's own tables, or a wrong row there would pass.
constexpr std::array<double, 44> steps = {
    0.0025, 0.005, 0.0075, 0.0125, 0.025, 0.035, 0.05,  0.07,   0.15,    0.3,      0.45,
    0.7,    1,     1.5,    2,      3,     4.5,   7,     10,     15,      20,       30,
    45,     70,    100,    150,    200,   300,   450,   700,    1000,    1500,     2000,
    3000,   4500,  7000,   10000,  15000, 20000, 30000, 300000, 3000000, 30000000, 300000000,
};

// The lighting after each vision aid, for lighting 0, -1, ..., -10.
constexpr std::array<std::array<int, 4>, 11> lightingAfterAid = {{
    {0, 0, -1, 0},
    {-1, 0, -2, 0},
    {-2, 0, -2, -1},
    {-3, 0, -2, -2},
    {-4, -2, -3, -2},
    {-5, -2, -4, -2},
    {-6, -3, -4, -3},
    {-7, -5, -4, -4},
    {-8, -6, -5, -4},
    {-9, -7, -6, -4},
    {-10, -10, -6, -5},
}};
constexpr std::array<int, 4> aimingAid = {0, 1, 1, 2};
constexpr std::array<std::array<int, 3>, 3> ownMovement = {{{0, 0, 0}, {-1, -3, -6}, {-2, -6, -12}}};
constexpr std::array<int, 7> opportunityFire = {0, -4, -5, -6, -7, -8, -5};
constexpr std::array<int, 5> weaponCondition = {0, -4, -5, -7, -9};
constexpr std::array<int, 4> familiarity = {0, -2, -4, -2};

// How many steps lie strictly below the value.
int stepsBelow(double value)
{
    return static_cast<int>(
        std::count_if(steps.begin(), steps.end(), [value](double s) { return s < value; }));
}

int weatherOn(int lighting, int weather)
{
    switch (weather) {
    case 1:
        return lighting == -10 ? -10 : lighting - 1;
    case 2:
        return lighting <= -9 ? -10 : lighting - 2;
    case 3:
        return lighting <= -7 ? -10 : lighting - 4;
    default:
        return lighting;
    }
}

int clampIndex(int index, std::size_t count)
{
    return std::clamp(index, 0, static_cast<int>(count) - 1);
}

// The total as the rules add it up, term by term; an index out of range
// counts as the nearest valid one, no list entry as "Guter Zustand".
int expectedTotal(const ShotInput& s)
{
    const double x = s.speed / 3600 * 1000 + s.distance;
    // Positions count from 0, and a value below every step sits at 0.
    const int sizeAndRange = std::max(stepsBelow(s.size) - 1, 0) - std::max(stepsBelow(x) - 1, 0);
    const int lighting = weatherOn(lightingAfterAid[static_cast<std::size_t>(-std::clamp(s.lighting, -10, 0))]
                                                   [static_cast<std::size_t>(clampIndex(s.visionAid, 4))],
                                   clampIndex(s.weather, 4));
    const int fire = opportunityFire[static_cast<std::size_t>(clampIndex(s.opportunityFire, 7))];
    return sizeAndRange + lighting + aimingAid[static_cast<std::size_t>(clampIndex(s.aimingAid, 4))] +
           (s.braced ? 1 : 0) +
           ownMovement[static_cast<std::size_t>(clampIndex(s.ownMovement, 3))]
                      [static_cast<std::size_t>(clampIndex(s.weaponKind, 3))] +
           (s.offHand ? -4 : 0) + (s.popUpAttack ? -6 : 0) + fire + (s.makingSure && fire != 0 ? -2 : 0) +
           (s.weaponCondition < 0
                ? 0
                : weaponCondition[static_cast<std::size_t>(clampIndex(s.weaponCondition, 5))]) +
           familiarity[static_cast<std::size_t>(clampIndex(s.familiarity, 4))] -
           clampIndex(s.targetMovement, 5);
}

QString expectedText(int total)
{
    char text[16];
    std::snprintf(text, sizeof text, total > 0 ? "%+d" : "%d", total);
    return QString::fromLatin1(text);
}

// A number from the input: a step of the table itself, just below or above
// one (where a wrong comparison shows), or any double.
double takeNumber(FuzzInput& in)
{
    const std::uint8_t mode = in.take<std::uint8_t>();
    const double step = steps[mode % steps.size()];
    switch (mode / 64) {
    case 0:
        return step;
    case 1:
        return std::nextafter(step, 0.0);
    case 2:
        return std::nextafter(step, 1e300);
    default:
        return in.take<double>();
    }
}

} // namespace

// The total of a shot is what the rules' tables add up to, its text is that
// number with "+" before a positive one, it stays between -102 and +46, and a
// longer distance or a higher speed never raises it, a larger size never
// lowers it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    ShotInput shot;
    shot.distance = in.take<double>();
    shot.size = in.take<double>();
    shot.speed = in.take<double>();
    if (!std::isfinite(shot.distance) || !std::isfinite(shot.size) || !std::isfinite(shot.speed)) {
        return 0; // the number boxes never deliver these
    }
    shot.lighting = in.take<std::int8_t>();
    shot.visionAid = in.take<std::int8_t>();
    shot.weather = in.take<std::int8_t>();
    shot.aimingAid = in.take<std::int8_t>();
    shot.braced = (in.take<std::uint8_t>() & 1) != 0;
    shot.ownMovement = in.take<std::int8_t>();
    shot.weaponKind = in.take<std::int8_t>();
    shot.offHand = (in.take<std::uint8_t>() & 1) != 0;
    shot.popUpAttack = (in.take<std::uint8_t>() & 1) != 0;
    shot.opportunityFire = in.take<std::int8_t>();
    shot.makingSure = (in.take<std::uint8_t>() & 1) != 0;
    shot.weaponCondition = in.take<std::int8_t>();
    shot.familiarity = in.take<std::int8_t>();
    shot.targetMovement = in.take<std::int8_t>();

    const ShotResult result = CalcShot(shot);
    const int expected = expectedTotal(shot);
    if (result.total != expected || result.total < -102 || result.total > 46 ||
        result.text != expectedText(expected)) {
        std::abort();
    }
    (void)shotExplanation(result);

    // A second situation that differs in one of the three numbers only.
    const int which = in.takeIndex(3);
    const double other = takeNumber(in);
    if (!std::isfinite(other)) {
        return 0;
    }
    ShotInput changed = shot;
    double& number = which == 0 ? changed.distance : which == 1 ? changed.speed : changed.size;
    const double before = number;
    number = other;
    const int changedTotal = CalcShot(changed).total;
    if (changedTotal != expectedTotal(changed)) {
        std::abort();
    }
    const bool grew = other > before;
    const bool shrank = other < before;
    const bool raised = changedTotal > result.total;
    const bool lowered = changedTotal < result.total;
    // Farther or faster is never easier to hit; larger never harder.
    if (which < 2 ? (grew && raised) || (shrank && lowered) : (grew && lowered) || (shrank && raised)) {
        std::abort();
    }
    return 0;
}
