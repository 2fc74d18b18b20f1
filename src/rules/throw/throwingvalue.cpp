#include "throw/throwingvalue.h"

#include "common/numbertext.h"

namespace {

constexpr int pointTargetPenalty = 3;

} // namespace

int PointTargetOffset(ThrowingChoice choice)
{
    return choice.pointTarget && !choice.withSkill ? -pointTargetPenalty : 0;
}

std::optional<QString> AdjustedThrowingValue(const QString& throwingText, ThrowingChoice before,
                                             ThrowingChoice after)
{
    const int change = PointTargetOffset(after) - PointTargetOffset(before);
    if (change == 0) {
        return std::nullopt;
    }
    const std::optional<double> whole = ReadWholePart(throwingText).usable();
    if (!whole) {
        return std::nullopt;
    }
    return WriteNumber(*whole + change);
}

LinkedThrowing LinkedThrowingValue(const QString& throwingSkill, const QString& dexterity, bool pointTarget)
{
    const bool noSkill = throwingSkill.isEmpty() || throwingSkill == u"-" || throwingSkill == u"0";
    if (!noSkill) {
        return {throwingSkill, true};
    }
    const int offset = PointTargetOffset({pointTarget, false});
    if (offset == 0) {
        return {dexterity, false};
    }
    const std::optional<double> dx = ReadBoxNumber(dexterity).usable();
    return {dx ? WriteNumber(*dx + offset) : QString(), false};
}
