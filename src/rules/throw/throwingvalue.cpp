/*
 * Keeps the point-target penalty inside the text of the throwing value: pointTargetOffset turns a
 * choice into its offset, and the other two functions apply it, one as the difference between two
 * choices, the other on top of a linked character's dexterity.
 */
#include "throw/throwingvalue.h"

#include "common/numbertext.h"

namespace {

constexpr int pointTargetPenalty = 3;

} // namespace

int pointTargetOffset(ThrowingChoice choice)
{
    return choice.pointTarget && !choice.withSkill ? -pointTargetPenalty : 0;
}

std::optional<QString> adjustedThrowingValue(const QString& throwingText, ThrowingChoice before,
                                             ThrowingChoice after)
{
    // Subtracting the old offset undoes what the text already carries: turning FW on at a point
    // target gives 0 - (-3) = 3, so "9" becomes "12".
    const int change = pointTargetOffset(after) - pointTargetOffset(before);
    if (change == 0) {
        return std::nullopt;
    }
    const std::optional<double> whole = readWholePart(throwingText).usable();
    if (!whole) {
        return std::nullopt;
    }
    return writeNumber(*whole + change);
}

LinkedThrowing linkedThrowingValue(const QString& throwingSkill, const QString& dexterity, bool pointTarget)
{
    const bool noSkill = throwingSkill.isEmpty() || throwingSkill == u"-" || throwingSkill == u"0";
    if (!noSkill) {
        return {throwingSkill, true};
    }
    const int offset = pointTargetOffset({pointTarget, false});
    if (offset == 0) {
        return {dexterity, false};
    }
    const std::optional<double> dx = readBoxNumber(dexterity).usable();
    return {dx ? writeNumber(*dx + offset) : QString(), false};
}
