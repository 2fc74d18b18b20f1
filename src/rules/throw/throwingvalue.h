#pragma once

#include <QString>

#include <optional>

// What the throwing value in the grenade window depends on besides its
// number: whether a point target is aimed at, and whether the value is a
// real throwing skill ("FW").
struct ThrowingChoice
{
    bool pointTarget = false;
    bool withSkill = false;
};

// A throw at a point target without a real throwing skill is 3 harder, and
// the throwing value carries it: -3 then, 0 otherwise.
int pointTargetOffset(ThrowingChoice choice);

// The throwing value after the game master changed the target or FW: the
// whole part of the value moved by the change of the offset, as a whole
// number ("12,5" at a point target becomes "9"). None when the offset stays
// or the text is no number; the box then keeps its text.
std::optional<QString> adjustedThrowingValue(const QString& throwingText, ThrowingChoice before,
                                             ThrowingChoice after);

// The throwing value and FW that "Verbinde Charakter" takes from a character.
struct LinkedThrowing
{
    QString throwingText;
    bool withSkill = false;
};

// A throwing skill of exactly "-", "0" or nothing is no skill: the character
// throws with DX, its text as it stands at an area target, its number with
// the point-target offset at a point target (empty when DX is no number).
// Any other text is the skill, taken as it stands.
LinkedThrowing linkedThrowingValue(const QString& throwingSkill, const QString& dexterity, bool pointTarget);
