#include "chars/charvalues.h"

#include "common/numbertext.h"

#include <algorithm>
#include <optional>

namespace {

// ST is rounded to the nearest whole number, halves to even.
std::optional<Modifier> readStrength(const QString& text)
{
    const std::optional<double> value = ReadNumber(text);
    return value ? ToModifier(RoundHalfEven(*value)) : std::nullopt;
}

// GE, KO and the skills count with their whole part only.
std::optional<Modifier> readWholePart(const QString& text)
{
    const std::optional<double> value = ReadNumber(text);
    return value ? ToModifier(Int(*value)) : std::nullopt;
}

} // namespace

CharValues CalcChar(const CharInputs& inputs, int level)
{
    CharValues values;

    const std::optional<Modifier> st = readStrength(inputs.st);
    values.stUnreadable = !st;
    if (st) {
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
            const std::optional<Modifier> limit = ToModifier(static_cast<double>(*st) * loadFactors[i]);
            values.belastung[i] = limit ? WriteNumber(*limit) : QStringLiteral("Error");
        }
    }

    const std::optional<Modifier> ge = readWholePart(inputs.ge);
    const std::optional<Modifier> ko = readWholePart(inputs.ko);
    values.geUnreadable = !ge;
    values.koUnreadable = !ko;
    if (ge && ko) {
        const double basicSpeed = (static_cast<double>(*ge) + *ko) / 4;
        // Move drops every fraction, also below a basic speed of 1.
        const double move = Int(basicSpeed) - std::clamp(level, 0, 4);
        values.grundgeschw = WriteNumber(basicSpeed);
        values.bw = WriteNumber(move);
        values.ausweichen = values.bw;
    }

    const std::optional<Modifier> nahkampf = readWholePart(inputs.nahkampf);
    values.nahkampfUnreadable = !nahkampf;
    if (nahkampf) {
        values.parieren = WriteNumber(static_cast<double>(*nahkampf) / 2);
    }
    const std::optional<Modifier> schild = readWholePart(inputs.schild);
    values.schildUnreadable = !schild;
    if (schild) {
        values.abblocken = WriteNumber(static_cast<double>(*schild) / 2);
    }
    return values;
}
