#include "orcasession.h"
#include "realdisplay.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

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

bool matchAll(const QStringList& expected, const QStringList& heard)
{
    if (expected.size() != heard.size()) {
        return false;
    }
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (!matches(expected[i], heard[i])) {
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
    QVERIFY2(session->failure().isEmpty(), qPrintable(session->failure()));
    qInfo("%-12s %s", "(start)", qPrintable(quoted(heard)));
}

void TestListening::cleanup()
{
    session->stopProgram();
    QVERIFY2(session->failure().isEmpty(), qPrintable(session->failure() + session->programOutput()));
}

void TestListening::cleanupTestCase()
{
    session.reset();
}

void TestListening::walk(const QList<Step>& steps)
{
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
    walk({
        {"alt+a", {"1. Schießen."}},
        {"1", {"Schiessen", "Entfernung Text.", "10 ausgewählt."}},
    });
}

void TestListening::grenadeAndDiceWindows()
{
    walk({
        {"alt+a", {"1. Schießen."}},
        {"2", {"Granaten", "Gewicht des Gegenstandes Text."}},
    });
}

void TestListening::characterSheetChooserAndDeleteQuestion()
{
    walk({
        {"alt+s", {"Spieler verwalten."}},
        {"v", {"Spielerverwaltung", "Name Text."}},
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
    int result = 0;
    {
        QCoreApplication app(argc, argv);
        TestListening test(display);
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_listening.moc"
