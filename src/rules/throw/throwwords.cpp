/*
 * Maps the outcomes of a throw to German message texts and joins a finished throw into one spoken
 * sentence. throwRefusalMessage picks icon and title and takes the text for an invalid input from
 * invalidInputText. Nothing here keeps state or opens a window; the caller shows what it gets.
 */
#include "throw/throwwords.h"

namespace {

QString invalidInputText(ThrowInput input)
{
    // There is no default label, so a compiler can warn when ThrowInput gains a value without a
    // text. None leaves the switch and gives an empty text.
    switch (input) {
    case ThrowInput::Weight:
        return QStringLiteral("Bitte geben Sie für das Gewicht eine gültige Zahl ab 0 an (z. B. 2,5)!");
    case ThrowInput::Strength:
        // The strength counts rounded, so 0,6 will do and 32767,5 will not.
        return QStringLiteral(
            "Bitte geben Sie für die Stärke eine Zahl an, die gerundet 1 bis 32767 ergibt (z. B. 10)!");
    case ThrowInput::Throwing:
        return QStringLiteral("Bitte geben Sie für Werfen eine gültige Zahl an (z. B. 12)!");
    case ThrowInput::EffectiveStrength:
        return QStringLiteral(
            "Die Stärke ergibt mit dem Bonus aus dem Werfen-Fertigkeitswert gerundet keinen Wert von 1 bis "
            "32767. Bitte prüfen Sie den Werfen-Fertigkeitswert!");
    case ThrowInput::None:
        break;
    }
    return QString();
}

} // namespace

MessageText throwRefusalMessage(ThrowOutcome outcome, ThrowInput faultyInput)
{
    switch (outcome) {
    case ThrowOutcome::WeightMissing:
        return {MessageIcon::Critical, QStringLiteral("Gewicht angeben"),
                QStringLiteral("Bitte geben Sie das Gewicht des zu werfenden Gegenstandes an!")};
    case ThrowOutcome::TooHeavy:
        return {MessageIcon::Warning, QStringLiteral("Zu schwer"),
                QStringLiteral("Der Gegenstand ist zu schwer und kann von diesem Charakter nicht geworfen "
                               "werden!")};
    case ThrowOutcome::InvalidInput:
        return {MessageIcon::Critical, QStringLiteral("Ungültige Eingabe"), invalidInputText(faultyInput)};
    // A computed throw is no refusal and yields an empty message, so the outcome has to be checked
    // before anything is shown.
    case ThrowOutcome::Computed:
        break;
    }
    return {};
}

MessageText throwingValueMessage(NumberProblem problem)
{
    // TooLarge has its own wording because asking for a number would not help someone who typed
    // one; any other problem gets the request for a number.
    return {MessageIcon::Warning, QStringLiteral("Werfen-Fertigkeitswert angeben"),
            problem == NumberProblem::TooLarge
                ? QStringLiteral("Der Werfen-Fertigkeitswert ist zu groß, um damit zu rechnen. Bitte geben Sie "
                                 "einen kleineren Wert an (z. B. 12), damit der Wurf ausgewertet werden kann!")
                : QStringLiteral("Bitte geben Sie den Werfen-Fertigkeitswert als Zahl an (z. B. 12), damit der "
                                 "Wurf ausgewertet werden kann!")};
}

MessageText diceMissingMessage()
{
    return {MessageIcon::Warning, QStringLiteral("Würfel angeben"),
            QStringLiteral("Bitte geben Sie im Würfelfenster alle drei Würfel als Zahlen an oder schalten Sie "
                           "\"Auto-Würfeln\" ein!")};
}

QString spokenThrow(const QString& distanceText, const QString& damageText, int sum,
                    const ScatterResult& scatter)
{
    // All four texts go in through one arg call, so a percent sign with a digit inside one of them
    // is not taken for a placeholder of the next.
    return QStringLiteral("Wurfweite %1 m, Schaden %2, gewürfelt %3, %4")
        .arg(distanceText.isEmpty() ? QStringLiteral("0") : distanceText, damageText, QString::number(sum),
             scatter.spokenText);
}
