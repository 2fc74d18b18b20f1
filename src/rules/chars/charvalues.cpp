#include "chars/charvalues.h"

#include "common/numbertext.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// ST is rounded to the nearest whole number, halves to even, and must then
// be a signed 16-bit value; one beyond the doubles is out of that range too.
std::optional<Modifier> readStrength(const QString& text, NumberProblem& problem)
{
    const NumberReading reading = readBoxNumber(text);
    if (!reading.value) {
        problem = NumberProblem::NotANumber;
        return std::nullopt;
    }
    const std::optional<Modifier> strength = toModifier(roundHalfEven(*reading.value));
    if (!strength) {
        problem = NumberProblem::OutOfRange;
    }
    return strength;
}

// GE, KO and the skills count with their whole part only.
std::optional<double> readWholeInput(const QString& text, NumberProblem& problem)
{
    const NumberReading reading = readWholePart(text, wholeInputLimit);
    problem = reading.problem;
    return reading.usable();
}

} // namespace

CharValues deriveCharValues(const CharInputs& inputs, int level)
{
    CharValues values;

    if (const std::optional<Modifier> st = readStrength(inputs.st, values.st)) {
        if (*st >= damageTableFirstST && *st < damageTableFirstST + static_cast<int>(damageTable.size())) {
            const BasicDamage& damage = damageTable[static_cast<std::size_t>(*st - damageTableFirstST)];
            values.stoss = QString::fromLatin1(damage.thrust);
            values.schw = QString::fromLatin1(damage.swing);
        } else {
            values.stoss = QStringLiteral("Error");
            values.schw = QStringLiteral("Error");
        }
        for (std::size_t i = 0; i < loadFactors.size(); ++i) {
            // A limit beyond the 16-bit range reads "Error" like a strength beyond the table.
            const std::optional<Modifier> limit = toModifier(static_cast<double>(*st) * loadFactors[i]);
            values.belastung[i] = limit ? writeNumber(*limit) : QStringLiteral("Error");
        }
    }

    const std::optional<double> ge = readWholeInput(inputs.ge, values.ge);
    const std::optional<double> ko = readWholeInput(inputs.ko, values.ko);
    if (ge && ko) {
        // Both whole parts are below 2^53, so their sum and its quarter are exact.
        const double basicSpeed = (*ge + *ko) / 4;
        if (isWrittenExactly(basicSpeed)) {
            // Move drops every fraction, also below a basic speed of 1.
            const double move = Int(basicSpeed) - std::clamp(level, 0, 4);
            values.grundgeschw = writeNumber(basicSpeed);
            values.bw = writeNumber(move);
            values.ausweichen = values.bw;
        } else {
            // Of two inputs whose speed has no room for its quarters within
            // the written digits, the one at or above the limit is too large.
            const bool geLarge = std::abs(*ge) >= quartersWholeLimit;
            const bool koLarge = std::abs(*ko) >= quartersWholeLimit;
            values.ge = geLarge || !koLarge ? NumberProblem::TooLarge : NumberProblem::None;
            values.ko = koLarge || !geLarge ? NumberProblem::TooLarge : NumberProblem::None;
        }
    }

    // Half a skill needs one digit more than the skill.
    const auto half = [](const std::optional<double>& skill, NumberProblem& problem) {
        if (!skill) {
            return QString();
        }
        if (!isWrittenExactly(*skill / 2)) {
            problem = NumberProblem::TooLarge;
            return QString();
        }
        return writeNumber(*skill / 2);
    };
    const std::optional<double> nahkampf = readWholeInput(inputs.nahkampf, values.nahkampf);
    values.parieren = half(nahkampf, values.nahkampf);
    const std::optional<double> schild = readWholeInput(inputs.schild, values.schild);
    values.abblocken = half(schild, values.schild);
    return values;
}
