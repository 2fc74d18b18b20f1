#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// ./dev fuzz lets the monkey walk for as long as it is given, far beyond
// QtTest's limit on one test function, and the walk must still end by itself
// and clean. Here the limit is three seconds instead of five minutes, and
// the monkey may log fewer warnings than the offscreen platform gives it.
class TestMonkeyLongRun final : public QObject
{
    Q_OBJECT
private slots:
    void endsCleanPastTheFunctionLimit();
};

void TestMonkeyLongRun::endsCleanPastTheFunctionLimit()
{
    constexpr int limitMs = 3000;
    constexpr int walkSeconds = 8;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QTEST_FUNCTION_TIMEOUT"), QString::number(limitMs));
    environment.insert(QStringLiteral("OSTREL_MONKEY_SECONDS"), QString::number(walkSeconds));
    QProcess monkey;
    monkey.setProcessEnvironment(environment);
    monkey.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    monkey.start(QStringLiteral(OSTREL_MONKEY_PATH), {QStringLiteral("-maxwarnings"), QStringLiteral("20")});
    QVERIFY(monkey.waitForFinished(120000));
    const qint64 took = clock.elapsed();
    const QString log = QString::fromLocal8Bit(monkey.readAll());

    QVERIFY2(monkey.exitStatus() == QProcess::NormalExit && monkey.exitCode() == 0, qPrintable(log));
    QVERIFY2(log.contains(QLatin1String("PASS   : TestMonkey::wandersWithoutHarm()")), qPrintable(log));
    QVERIFY2(took >= qint64{walkSeconds} * 1000 && took > 2 * limitMs, qPrintable(QString::number(took)));
    QVERIFY2(!log.contains(QLatin1String("Maximum amount of warnings exceeded")), qPrintable(log));
    QVERIFY2(!log.contains(QRegularExpression(QStringLiteral("QWARN.*does not support"))), qPrintable(log));
    // The platform's notes were there, more of them than the log would take.
    qint64 notes = 0;
    const QRegularExpression told(QStringLiteral("left out of the log: (\\d+) x \"This plugin does not support"));
    for (QRegularExpressionMatchIterator it = told.globalMatch(log); it.hasNext();) {
        notes += it.next().captured(1).toLongLong();
    }
    QVERIFY2(notes > 20, qPrintable(log));
}

QTEST_GUILESS_MAIN(TestMonkeyLongRun)

#include "tst_monkeylongrun.moc"
