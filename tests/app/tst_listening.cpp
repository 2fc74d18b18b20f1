#include "orcasession.h"
#include "realdisplay.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

// The program worked from the keyboard alone and heard through Orca, as a
// blind game master meets it: every window opened from its menu entry,
// Tab through every control, a change of every kind of control, each
// computation and its result, the message boxes, the chooser and the
// delete question. Each step is a key or a chord and what Orca says to it,
// word for word; an expected utterance that starts with "~" is a pattern,
// for what the dice decide.
namespace {

struct Step
{
    QString keys;
    QStringList heard;
};

bool matches(const QString& expected, const QString& heard)
{
    if (expected.startsWith(QLatin1Char('~'))) {
        return QRegularExpression(QRegularExpression::anchoredPattern(expected.mid(1))).match(heard).hasMatch();
    }
    return expected == heard;
}

// An expected utterance that starts with "@" may come anywhere among the
// others: a result told as a message box closes comes before or after the
// keyboard's return to the window, as soon as the window manager gives it.
bool matchAll(const QStringList& expected, const QStringList& heard)
{
    if (expected.size() != heard.size()) {
        return false;
    }
    QStringList inOrder = expected;
    QStringList rest = heard;
    for (const QString& loose : expected) {
        if (!loose.startsWith(QLatin1Char('@'))) {
            continue;
        }
        inOrder.removeOne(loose);
        const auto found = std::find_if(rest.begin(), rest.end(),
                                        [&loose](const QString& said) { return matches(loose.mid(1), said); });
        if (found == rest.end()) {
            return false;
        }
        rest.erase(found);
    }
    for (qsizetype i = 0; i < inOrder.size(); ++i) {
        if (!matches(inOrder[i], rest[i])) {
            return false;
        }
    }
    return true;
}

QString quoted(const QStringList& utterances)
{
    QStringList parts;
    for (const QString& utterance : utterances) {
        parts << QLatin1Char('"') + utterance + QLatin1Char('"');
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

class TestListening : public QObject
{
    Q_OBJECT
public:
    explicit TestListening(RealDisplay& server)
        : display(server)
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void shootingWindow();
    void grenadeAndDiceWindows();
    void characterSheetChooserAndDeleteQuestion();

private:
    // Each step in turn; all of them are run and told, the first difference fails.
    void walk(const QList<Step>& steps);

    RealDisplay& display;
    std::unique_ptr<OrcaSession> session;
};

void TestListening::initTestCase()
{
    session = std::make_unique<OrcaSession>(display);
    QVERIFY2(session->failure().isEmpty(), qPrintable(session->failure()));
}

void TestListening::init()
{
    const QStringList heard = session->startProgram(QStringLiteral(OSTREL_PROGRAM));
    const QString failure = session->takeFailure();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    qInfo("%-12s %s", "(start)", qPrintable(quoted(heard)));
}

void TestListening::cleanup()
{
    // Ended as the game master ends it, from the file menu, so that the
    // screen reader sees the program go; stopped only when that fails.
    session->press(QStringLiteral("alt+d"));
    session->press(QStringLiteral("e"));
    const bool ended = session->waitForProgramEnd(30000);
    session->stopProgram();
    const QString failure = session->takeFailure();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(ended, qPrintable(session->programOutput()));
}

void TestListening::cleanupTestCase()
{
    session.reset();
}

void TestListening::walk(const QList<Step>& steps)
{
    // A flow that went astray goes on from a place its steps do not expect.
    if (QTest::currentTestFailed()) {
        return;
    }
    QString firstDifference;
    for (const Step& step : steps) {
        const QStringList heard = step.keys.startsWith(QLatin1Char('"'))
                                      ? session->type(step.keys.mid(1, step.keys.size() - 2))
                                      : session->press(step.keys);
        const bool same = matchAll(step.heard, heard);
        qInfo("%-12s %s%s", qPrintable(step.keys), qPrintable(quoted(heard)), same ? "" : "   <-- differs");
        if (!same && firstDifference.isEmpty()) {
            firstDifference = QStringLiteral("after %1 heard %2, expected %3")
                                  .arg(step.keys, quoted(heard), quoted(step.heard));
        }
        QVERIFY2(session->failure().isEmpty(), qPrintable(session->failure()));
    }
    QVERIFY2(firstDifference.isEmpty(), qPrintable(firstDifference));
}

void TestListening::shootingWindow()
{
    // Tab round every control from the first box: each box by name, role and
    // whole value; each frame by its title alone, as the context of the
    // control it is entered at.
    const QList<Step> round = {
        {"Tab", {"Größe Text.", "2 ausgewählt."}},
        {"Tab", {"Geschwindigkeit Text.", "0 ausgewählt."}},
        {"Tab", {"Berechnen Druckknopf."}},
        {"Tab", {"Sichtverhältnisse Panel.", "Beleuchtung Schieber 0."}},
        {"Tab", {"Gute Verhältnisse.", "ausgewählt Radioknopf"}},
        {"Tab", {"Angreifer Panel.", "Angreifer.", "Keine optischen Hilfsmittel.", "ausgewählt Radioknopf"}},
        {"Tab", {"Keine Zielhilfen.", "ausgewählt Radioknopf"}},
        {"Tab", {"Abgestützt (wenn gezielt wird) Kontrollkästchen nicht ausgewählt.",
                 "Man muß mindestens eine Runde aufgestützt gezielt haben."}},
        {"Tab", {"Stehend / Gehen (Gyro)", "ausgewählt Radioknopf"}},
        {"Tab", {"mit Feuerwaffe.", "ausgewählt Radioknopf"}},
        {"Tab", {"Falsche Hand Kontrollkästchen nicht ausgewählt.",
                 "Wenn ein Rechtshänder mit der linken Hand schießt Punkt Punkt Punkt "}},
        {"Tab", {"Ziel Panel.", "Ziel.", "Stehend, keine Deckung.", "ausgewählt Radioknopf"}},
        {"Tab", {"Angreifer Panel.", "Angriff aus der Deckung Kontrollkästchen nicht ausgewählt.",
                 "Aus der Deckung auftauchen, mit einer bereit gemachten Waffe angreifen und wieder hinter der "
                 "Deckung verschwinden."}},
        {"Tab", {"Feuerbereitschaft Panel.", "Feuerbereitschaft.", "Keine Feuerbereitschaft.", "ausgewählt Radioknopf"}},
        {"Tab", {"Sich des Ziels vergewissern Kontrollkästchen nicht ausgewählt.",
                 "Bei Feuerbereitschaft wird das ERSTE Ziel, daß in den Bereich kommt angegriffen. Wer dies nicht "
                 "möchte kann sich vor dem Angriff seines Ziels vergewissern."}},
        {"Tab", {"Waffe Panel.", "Zustand der Waffe Kombinationsfeld.", "Guter Zustand."}},
        {"Tab", {"Waffe.", "Bekannte Waffe.", "ausgewählt Radioknopf"}},
        {"Tab", {"Ziel Panel.", "Vorhersehbare Bewegung.", "ausgewählt Radioknopf"}},
        // Past the last control, the first one by its name, not the window.
        {"Tab", {"Entfernung Text.", "10 ausgewählt."}},
    };
    walk({
        {"alt+a", {"1. Schießen."}},
        // Opened, the window is heard by its title, then its first box with its name and value.
        {"1", {"Schiessen", "Entfernung Text.", "10 ausgewählt."}},
    });
    walk(round);
    walk({
        // A typed distance counts on Enter, and the result is heard at once.
        {"\"20\"", {"Auswahl gelöscht."}},
        {"Return", {"Benachrichtigung Gesamtmodifikator -6."}},
        {"BackSpace", {"0"}},
        {"BackSpace", {"2"}},
        {"Return", {"Benachrichtigung Kein Ergebnis. Entfernung: Bitte eine Zahl eingeben, z. B. 2,5."}},
        {"\"10\"", {}},
    });
    walk(round.mid(0, 3));
    walk({
        {"space", {"Benachrichtigung Gesamtmodifikator -4."}},
        // The result can be read again by the screen reader's review, line by line.
        {"KP_Up", {"Berechnen nicht ausgewählt Smartgun I / II nicht ausgewählt Liegend, min. Deckung, Kopf unten"}},
        {"KP_Page_Up", {"nicht ausgewählt Kriechend / kniend, keine Deckung"}},
        {"KP_Page_Up", {"Mindestwurfm-Modi nicht ausgewählt Abgestützt (wenn gezielt wird) ausgewählt Vorhersehbare "
                        "Bewegung"}},
        {"KP_Page_Up", {"-4"}},
    });
    // A change of every kind of control, each heard with the new total.
    walk(round.mid(3, 1));
    walk({{"Left", {"-1", "Benachrichtigung Gesamtmodifikator -5."}}});
    walk(round.mid(4, 1));
    walk({{"Down", {"Dunst.", "ausgewählt Radioknopf", "Benachrichtigung Gesamtmodifikator -6."}}});
    walk(round.mid(5, 3));
    walk({{"space", {"ausgewählt", "Benachrichtigung Gesamtmodifikator -5."}}});
    walk(round.mid(8, 8));
    walk({
        // Each entry chosen by the keyboard is heard as the new entry.
        {"Down", {"Guter Zustand", "Benachrichtigung Gesamtmodifikator -5."}},
        {"Down", {"Schlechter Zustand", "Benachrichtigung Gesamtmodifikator -9."}},
        {"alt+Down", {"Liste mit 5 Einträgen.", "Schlechter Zustand."}},
        {"Down", {"Sehr schlechter Zustand."}},
        {"Return", {"Zustand der Waffe Kombinationsfeld.", "Sehr schlechter Zustand.",
                    "Benachrichtigung Gesamtmodifikator -10."}},
        // Closed from its menu entry, the window leaves the keyboard in the main window.
        {"alt+a", {"1. Schießen ausgewählt."}},
        {"1", {"Ostrel® - G.U.R.P.S. Tool Rahmen."}},
    });
}

void TestListening::grenadeAndDiceWindows()
{
    walk({
        {"alt+a", {"1. Schießen."}},
        {"3", {"Würfel", "Würfel Panel.", "Würfel 1 Text."}},
        {"Tab", {"Würfel 2 Text."}},
        {"Tab", {"Würfel 3 Text."}},
        {"Tab", {"Würfeln Druckknopf."}},
    });
    // The dice fall as they will; 17 and 18 bring their warning first.
    QStringList rolled = session->press(QStringLiteral("space"));
    qInfo("%-12s %s", "space", qPrintable(quoted(rolled)));
    if (!rolled.isEmpty() && rolled.front().startsWith(QLatin1String("Alarm"))) {
        rolled = session->press(QStringLiteral("Return"));
        qInfo("%-12s %s", "Return", qPrintable(quoted(rolled)));
    }
    // After a warning the sum may come before or after the keyboard's return.
    const QString sum = QStringLiteral("~Benachrichtigung ([1-6]), ([1-6]) und ([1-6]), Summe ([0-9]+)\\.");
    QVERIFY2(std::any_of(rolled.begin(), rolled.end(), [&sum](const QString& said) { return matches(sum, said); }),
             qPrintable(quoted(rolled)));
    const QString die = QStringLiteral("~[1-6] ausgewählt\\.");
    walk({
        {"Tab", {"Auto-Würfeln Kontrollkästchen ausgewählt."}},
        {"space", {"nicht ausgewählt"}},
        {"Tab", {"Würfel 1 Text.", die}},
        {"\"6\"", {"Auswahl gelöscht."}},
        {"Tab", {"Würfel 2 Text.", die}},
        {"\"6\"", {"Auswahl gelöscht."}},
        {"Tab", {"Würfel 3 Text.", die}},
        {"\"6\"", {"Auswahl gelöscht."}},
        {"alt+a", {"1. Schießen."}},
        {"2", {"Granaten", "Gewicht des Gegenstandes Text."}},
        // A throw without a weight is refused by a message box, heard as before.
        {"Return", {"Alarm Gewicht angeben.", "Bitte geben Sie das Gewicht des zu werfenden Gegenstandes an!",
                    "OK Druckknopf."}},
        {"Return", {"Ostrel® - G.U.R.P.S. Tool Rahmen.", "Granaten", "Gewicht des Gegenstandes Text."}},
        {"\"1,1\"", {}},
        {"Tab", {"Stärkewert Text."}},
        {"\"10\"", {}},
        {"Tab", {"Werfen-Fertigkeitswert Text."}},
        {"\"12\"", {}},
        {"Tab", {"Verbinde Charakter Druckknopf."}},
        {"Tab", {"Berechnen Druckknopf."}},
        // Three sixes: the dice window's warning, then the whole throw.
        {"space", {"Alarm WURFERGEBNIS: 18 !!!", "KRITISCHER FEHLER!!!\r\nDieser Wurf ging TOTAL daneben!\r",
                   "\n\r\n Punkt Punkt Punkt  und möge Gott mit dir sein Punkt Punkt Punkt ", "OK Druckknopf."}},
        {"Return", {"Ostrel® - G.U.R.P.S. Tool Rahmen.", "Granaten", "Berechnen Druckknopf.",
                    "@~Benachrichtigung Wurfweite 19 m, Schaden Stoß -1 pro W, gewürfelt 18, Abweichung 6 m, "
                    "Richtung (oben|oben rechts|unten rechts|unten|unten links|oben links)\\."}},
        {"KP_Up", {"~Verbinde Charakter Berechnen Abweichung 6 m, Richtung "
                   "(oben|oben rechts|unten rechts|unten|unten links|oben links)"}},
        {"Tab", {"Maximale Wurfweite nur lesbar Text.", "19 ausgewählt."}},
        {"Tab", {"FW Kontrollkästchen nicht ausgewählt."}},
        {"Tab", {"Flächen-Bereich.", "ausgewählt Radioknopf"}},
        {"Tab", {"Schaden nur lesbar Text.", "Stoß -1 pro W ausgewählt."}},
        // Over to the dice for three fours, and back for a hit.
        {"ctrl+Tab", {"Würfel", "Würfel Panel.", "Würfel 1 Text.", "6 ausgewählt."}},
        {"\"4\"", {"Auswahl gelöscht."}},
        {"Tab", {"Würfel 2 Text.", "6 ausgewählt."}},
        {"\"4\"", {"Auswahl gelöscht."}},
        {"Tab", {"Würfel 3 Text.", "6 ausgewählt."}},
        {"\"4\"", {"Auswahl gelöscht."}},
        {"ctrl+Tab", {"Granaten", "Schaden nur lesbar Text.", "Stoß -1 pro W."}},
        {"shift+Tab", {"Flächen-Bereich.", "ausgewählt Radioknopf"}},
        {"shift+Tab", {"FW Kontrollkästchen nicht ausgewählt."}},
        {"shift+Tab", {"Maximale Wurfweite nur lesbar Text.", "19 ausgewählt."}},
        {"shift+Tab", {"Berechnen Druckknopf."}},
        {"space", {"Benachrichtigung Wurfweite 19 m, Schaden Stoß -1 pro W, gewürfelt 12, Treffer."}},
        {"KP_Up", {"Verbinde Charakter Berechnen Treffer"}},
        {"Tab", {"Maximale Wurfweite nur lesbar Text.", "19 ausgewählt."}},
    });
}

void TestListening::characterSheetChooserAndDeleteQuestion()
{
    walk({
        {"alt+s", {"Spieler verwalten."}},
        {"v", {"Spielerverwaltung", "Name Text."}},
        {"\"Anna\"", {}},
        {"Tab", {"ST Text."}},
        {"\"11\"", {}},
        {"Tab", {"GE Text."}},
        {"\"13\"", {}},
        {"Tab", {"IQ Text."}},
        {"\"12\"", {}},
        {"Tab", {"KO Text."}},
        {"\"10\"", {}},
        {"Tab", {"Schadensresistenz (ges.) Text."}},
        {"Tab", {"Passive Verteidigung Text."}},
        {"Tab", {"Schußwaffen Text."}},
        {"Tab", {"Werfen Text."}},
        {"\"14\"", {}},
        {"Tab", {"Unbew. Nahkampf Text."}},
        {"Tab", {"Bewaffneter Nahkampf Text."}},
        {"\"12\"", {}},
        {"Tab", {"Schild Text."}},
        {"\"11\"", {}},
        {"Tab", {"Charakter laden Druckknopf."}},
        {"Tab", {"Charakter löschen Druckknopf."}},
        {"Tab", {"Charakter speichern Druckknopf."}},
        {"Tab", {"Neuer Charakter Druckknopf."}},
        {"Tab", {"Schw. nur lesbar Text."}},
        {"Tab", {"Stoß nur lesbar Text."}},
        {"Tab", {"Grundgeschw. nur lesbar Text."}},
        {"Tab", {"Keine (0) nur lesbar Text."}},
        {"Tab", {"Gering (1) nur lesbar Text."}},
        {"Tab", {"Mittel (2) nur lesbar Text."}},
        {"Tab", {"Stark (3) nur lesbar Text."}},
        {"Tab", {"Extrem (4) nur lesbar Text."}},
        {"Tab", {"Erstellen Druckknopf."}},
        // What the computation changed is heard at once.
        {"space", {"Benachrichtigung Schw. 1W+1, Stoß 1W-1, Grundgeschw. 5,75, BW 5, Ausweichen 5, Parieren 6, "
                   "Abblocken 5,5, Keine (0) 11, Gering (1) 22, Mittel (2) 33, Stark (3) 66, Extrem (4) 110."}},
        {"Tab", {"Ausweichen nur lesbar Text.", "5 ausgewählt."}},
        {"Tab", {"Parieren nur lesbar Text.", "6 ausgewählt."}},
        {"Tab", {"Abblocken nur lesbar Text.", "5,5 ausgewählt."}},
        {"Tab", {"BW nur lesbar Text.", "5 ausgewählt."}},
        {"Tab", {"Keine (0) = 1 x ST.", "ausgewählt Radioknopf"}},
        {"Down", {"Gering (1) = 2 x ST.", "ausgewählt Radioknopf", "Benachrichtigung BW 4, Ausweichen 4."}},
        {"Tab", {"Name Text.", "Anna ausgewählt."}},
    });
    const QList<Step> typedBoxes = {
        {"Tab", {"ST Text.", "11 ausgewählt."}},
        {"Tab", {"GE Text.", "13 ausgewählt."}},
        {"Tab", {"IQ Text.", "12 ausgewählt."}},
        {"Tab", {"KO Text.", "10 ausgewählt."}},
        {"Tab", {"Schadensresistenz (ges.) Text."}},
        {"Tab", {"Passive Verteidigung Text."}},
        {"Tab", {"Schußwaffen Text."}},
        {"Tab", {"Werfen Text.", "14 ausgewählt."}},
        {"Tab", {"Unbew. Nahkampf Text."}},
        {"Tab", {"Bewaffneter Nahkampf Text.", "12 ausgewählt."}},
        {"Tab", {"Schild Text.", "11 ausgewählt."}},
        {"Tab", {"Charakter laden Druckknopf."}},
        {"Tab", {"Charakter löschen Druckknopf."}},
        {"Tab", {"Charakter speichern Druckknopf."}},
    };
    walk(typedBoxes);
    walk({
        {"space", {}},
        // The saved character is offered in the player menu at once.
        {"alt+s", {"Spieler verwalten."}},
        {"Down", {"Anna."}},
        {"Escape", {"Spieler."}},
        {"Escape", {"Spielerverwaltung", "Charakter speichern Druckknopf."}},
        {"shift+Tab", {"Charakter löschen Druckknopf."}},
        {"shift+Tab", {"Charakter laden Druckknopf."}},
        {"shift+Tab", {"Schild Text.", "11 ausgewählt."}},
        {"shift+Tab", {"Bewaffneter Nahkampf Text.", "12 ausgewählt."}},
        {"shift+Tab", {"Unbew. Nahkampf Text."}},
        {"shift+Tab", {"Werfen Text.", "14 ausgewählt."}},
        {"shift+Tab", {"Schußwaffen Text."}},
        {"shift+Tab", {"Passive Verteidigung Text."}},
        {"shift+Tab", {"Schadensresistenz (ges.) Text."}},
        {"shift+Tab", {"KO Text.", "10 ausgewählt."}},
        {"shift+Tab", {"IQ Text.", "12 ausgewählt."}},
        {"shift+Tab", {"GE Text.", "13 ausgewählt."}},
        {"shift+Tab", {"ST Text.", "11 ausgewählt."}},
        {"shift+Tab", {"Name Text.", "Anna ausgewählt."}},
        {"\"Bert\"", {"Auswahl gelöscht."}},
    });
    walk(typedBoxes);
    walk({
        {"space", {}},
        // The chooser by the keyboard: each name as the arrows reach it, Enter chooses.
        {"shift+Tab", {"Charakter löschen Druckknopf."}},
        {"shift+Tab", {"Charakter laden Druckknopf."}},
        {"space", {"Charakter wählen Punkt Punkt Punkt  Dialog", "Gespeicherte Charaktere.", "Liste mit 2 Einträgen.",
                   "Anna."}},
        {"Down", {"Bert."}},
        {"Up", {"Anna."}},
        {"Down", {"Bert."}},
        {"Return", {"Ostrel® - G.U.R.P.S. Tool Rahmen.", "Spielerverwaltung", "Charakter laden Druckknopf."}},
        {"shift+Tab", {"Schild Text.", "11 ausgewählt."}},
        {"Tab", {"Charakter laden Druckknopf."}},
        // Escape chooses nothing, so the question is about the character chosen before.
        {"Tab", {"Charakter löschen Druckknopf."}},
        {"space", {"Charakter wählen Punkt Punkt Punkt  Dialog", "Gespeicherte Charaktere.", "Liste mit 2 Einträgen.",
                   "Anna."}},
        {"Escape", {"Alarm Charakter löschen?", "Soll der Charakter wirklich gelöscht werden?", "Ja Druckknopf."}},
        {"Escape", {"Ostrel® - G.U.R.P.S. Tool Rahmen.", "Spielerverwaltung", "Charakter löschen Druckknopf."}},
        {"space", {"Charakter wählen Punkt Punkt Punkt  Dialog", "Gespeicherte Charaktere.", "Liste mit 2 Einträgen.",
                   "Anna."}},
        {"Return", {"Alarm Charakter löschen?", "Soll der Charakter wirklich gelöscht werden?", "Ja Druckknopf."}},
        {"Return", {"Ostrel® - G.U.R.P.S. Tool Rahmen.", "Spielerverwaltung", "Charakter löschen Druckknopf."}},
        {"alt+s", {"Spieler verwalten."}},
        {"Down", {"Bert."}},
        {"Escape", {"Spieler."}},
        {"Escape", {"Spielerverwaltung", "Charakter löschen Druckknopf."}},
    });
}

int main(int argc, char* argv[])
{
    // The server comes first and goes last, and the window manager puts the
    // program's windows in front and gives them the keyboard as a desktop does.
    RealDisplay display(QSize(1280, 1024));
    if (!display.failure().isEmpty() || !display.startWindowManager()) {
        std::fprintf(stderr, "tst_listening: %s\n", qPrintable(display.failure()));
        return 1;
    }
    // A flow takes minutes, a key event at a time; QtTest's watchdog would
    // end it after five.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        qputenv("QTEST_FUNCTION_TIMEOUT", "1800000");
    }
    int result = 0;
    {
        QCoreApplication app(argc, argv);
        TestListening test(display);
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_listening.moc"
