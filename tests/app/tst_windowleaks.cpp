#include "app/frmMain.h"

#include "messageboxwatcher.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

// A session opens and closes the task windows many times; none may leave a
// widget behind. The sanitizer build also reports any leaked allocation.
class TestWindowLeaks : public QObject
{
    Q_OBJECT
private slots:
    void openingAndClosingLeavesNothingBehind_data();
    void openingAndClosingLeavesNothingBehind();
};

void TestWindowLeaks::openingAndClosingLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("closeBox"); // closed by its close box rather than its entry
    QTest::newRow("shooting by its entry") << "mnShot" << false;
    QTest::newRow("shooting by its close box") << "mnShot" << true;
    QTest::newRow("grenades by its entry") << "mnGrenades" << false;
    QTest::newRow("dice by its entry") << "mnWurf" << false;
    QTest::newRow("characters by its close box") << "mnPlayers" << true;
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
