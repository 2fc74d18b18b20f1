#include "app/frmMain.h"
#include "common/accessibility.h"

#include "messageboxwatcher.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// A session opens and closes the task windows many times; none may leave a
// widget behind. The sanitizer build also reports any leaked allocation.
class TestWindowLeaks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void openingAndClosingLeavesNothingBehind_data();
    void openingAndClosingLeavesNothingBehind();
};

void TestWindowLeaks::initTestCase()
{
    installAccessibility();
}

void TestWindowLeaks::openingAndClosingLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("closeBox"); // closed by its close box rather than its entry
    // The build registers a test for each row of the same list, by its name.
    QFile rows(QStringLiteral(":/windowleaks.rows"));
    QVERIFY(rows.open(QIODevice::ReadOnly | QIODevice::Text));
    // The build reads the names as a list, which these characters would split or join.
    const QRegularExpression notInATestName(QStringLiteral("[;\\[\\]\\\\]"));
    for (const QString& line : QString::fromUtf8(rows.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('|'));
        QVERIFY2(fields.size() == 3, qPrintable(line));
        const QString name = fields[0].trimmed();
        const QString closing = fields[2].trimmed();
        QVERIFY2(!name.isEmpty() && !name.contains(notInATestName), qPrintable(line));
        QVERIFY2(closing == QLatin1String("entry") || closing == QLatin1String("close box"), qPrintable(line));
        QTest::newRow(name.toUtf8().constData()) << fields[1].trimmed() << (closing == QLatin1String("close box"));
    }
}

void TestWindowLeaks::openingAndClosingLeavesNothingBehind()
{
    QFETCH(QString, entry);
    QFETCH(bool, closeBox);
    QTemporaryDir folder;
    MessageBoxWatcher boxes;
    frmMain main(folder.path());
    main.show();
    QAction* action = main.findChild<QAction*>(entry);
    QVERIFY(action != nullptr);

    const auto cycle = [&] {
        action->trigger();
        QMdiSubWindow* sub = main.workspace()->subWindowList().value(0);
        QVERIFY(sub != nullptr);
        if (closeBox) {
            sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            action->trigger();
        }
        QVERIFY(main.workspace()->subWindowList().isEmpty());
    };
    cycle(); // the first opening may fill caches of the style and the fonts
    const qsizetype widgetsBefore = QApplication::allWidgets().size();
    for (int i = 0; i < 1000; ++i) {
        cycle();
    }
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
    QVERIFY(boxes.seen().isEmpty());
}

QTEST_MAIN(TestWindowLeaks)
#include "tst_windowleaks.moc"
