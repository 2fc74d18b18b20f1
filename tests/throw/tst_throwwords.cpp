#include "throw/throwwords.h"

#include <QTest>

// Makes MessageText usable as a column type for both the produced and the expected message.
Q_DECLARE_METATYPE(MessageText)

// Every message of the grenade window, by the outcome that calls for it.
class TestThrowWords : public QObject
{
    Q_OBJECT
private slots:
    void messagesInGerman_data();
    void messagesInGerman();
};

void TestThrowWords::messagesInGerman_data()
{
    QTest::addColumn<MessageText>("message");
    QTest::addColumn<MessageText>("expected");
    QTest::newRow("weight missing")
        << throwRefusalMessage(ThrowOutcome::WeightMissing)
        << MessageText{MessageIcon::Critical, "Gewicht angeben",
                       "Bitte geben Sie das Gewicht des zu werfenden Gegenstandes an!"};
    QTest::newRow("too heavy")
        << throwRefusalMessage(ThrowOutcome::TooHeavy)
        << MessageText{MessageIcon::Warning, "Zu schwer",
                       "Der Gegenstand ist zu schwer und kann von diesem Charakter nicht geworfen werden!"};
    QTest::newRow("a weight that is no number")
        << throwRefusalMessage(ThrowOutcome::InvalidInput, ThrowInput::Weight)
        << MessageText{MessageIcon::Critical, "Ungültige Eingabe",
                       "Bitte geben Sie für das Gewicht eine gültige Zahl ab 0 an (z. B. 2,5)!"};
    QTest::newRow("a throwing value that is no number")
        << throwingValueMessage(NumberProblem::NotANumber)
        << MessageText{MessageIcon::Warning, "Werfen-Fertigkeitswert angeben",
                       "Bitte geben Sie den Werfen-Fertigkeitswert als Zahl an (z. B. 12), damit der Wurf "
                       "ausgewertet werden kann!"};
    QTest::newRow("a throwing value too large")
        << throwingValueMessage(NumberProblem::TooLarge)
        << MessageText{MessageIcon::Warning, "Werfen-Fertigkeitswert angeben",
                       "Der Werfen-Fertigkeitswert ist zu groß, um damit zu rechnen. Bitte geben Sie einen "
                       "kleineren Wert an (z. B. 12), damit der Wurf ausgewertet werden kann!"};
    QTest::newRow("typed dice that are no numbers")
        << diceMissingMessage()
        << MessageText{MessageIcon::Warning, "Würfel angeben",
                       "Bitte geben Sie im Würfelfenster alle drei Würfel als Zahlen an oder schalten Sie "
                       "\"Auto-Würfeln\" ein!"};
}

void TestThrowWords::messagesInGerman()
{
    QFETCH(MessageText, message);
    QFETCH(MessageText, expected);
    // The fields are compared one by one, so a failure shows which of them differs. The casts to
    // int let it print the icons as numbers.
    QCOMPARE(int(message.icon), int(expected.icon));
    QCOMPARE(message.title, expected.title);
    QCOMPARE(message.text, expected.text);
}

QTEST_APPLESS_MAIN(TestThrowWords)
#include "tst_throwwords.moc"
