#include "fuzzinput.h"

#include "throw/throwcalc.h"

#include <cstdlib>

namespace {

bool looksBroken(const QString& text)
{
    return text.contains(QLatin1String("nan"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("inf"), Qt::CaseInsensitive) || text.startsWith(QLatin1Char('-'));
}

} // namespace

// Whatever is typed, a throw is computed or refused, and a computed one
// never shows "nan", "inf" or a negative distance.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const bool withSkill = (in.take<std::uint8_t>() & 1) != 0;
    const QString weight = in.takeText(64);
    const QString strength = in.takeText(64);
    const QString throwing = in.restAsText().left(64);
    const ThrowResult result = CalcThrow(weight, strength, throwing, withSkill);
    if (result.outcome == ThrowOutcome::Computed) {
        if (looksBroken(result.distanceText) || result.damageText.isEmpty()) {
            std::abort();
        }
    } else if (!result.distanceText.isEmpty() || !result.damageText.isEmpty()) {
        std::abort();
    }
    if (result.outcome == ThrowOutcome::InvalidInput && InvalidThrowInputText(result.faultyInput).isEmpty()) {
        std::abort();
    }
    return 0;
}
