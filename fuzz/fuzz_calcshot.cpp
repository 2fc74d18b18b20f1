#include "fuzzinput.h"

#include "shot/shotmodifier.h"

#include <cmath>
#include <cstdlib>

// Whatever the situation, the total of a shot stays within the rules' bounds
// for any readable numbers and any index, and its text matches it.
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
    if (result.total < -102 || result.total > 46 || result.text != ShotModifierText(result.total)) {
        std::abort();
    }
    (void)ShotExplanation(result);
    return 0;
}
