/*
 * Compares deviceAvailableGeometry with a table of screens, panels and scales, and then the real
 * main window with the screen it runs on. The table needs no such desktop, since screen, available
 * area and scale are passed in as plain values. The window test uses whatever the current desktop
 * reports, so it holds with or without a panel.
 */
#include "common/frameplacement.h"

#include "framefixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// The main window with its frame covers the part of the screen that the
// desktop leaves to windows: the screen less its panels and task bar.
class TestWorkArea : public QObject
{
    Q_OBJECT
private slots:
    void availablePartInDevicePixels_data();
    void availablePartInDevicePixels();
    void mainWindowCoversTheAvailablePart();
};

void TestWorkArea::availablePartInDevicePixels_data()
{
    QTest::addColumn<QRect>("deviceScreen");
    QTest::addColumn<QRect>("logicalScreen");
    QTest::addColumn<QRect>("logicalAvailable");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRect>("available");
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("no panel") << screen << screen << screen << 1.0 << screen;
    QTest::newRow("task bar below") << screen << screen << QRect(0, 0, 1280, 984) << 1.0 << QRect(0, 0, 1280, 984);
    QTest::newRow("top bar") << screen << screen << QRect(0, 32, 1280, 992) << 1.0 << QRect(0, 32, 1280, 992);
    QTest::newRow("panel at the left") << screen << screen << QRect(48, 0, 1232, 1024) << 1.0
                                       << QRect(48, 0, 1232, 1024);
    // 854 x 1.5 is 1281, but 683 x 1.5 is 1024.5: an area as large as the logical screen has to
    // give all 1025 rows of the device screen.
    QTest::newRow("scaled, no panel, on the device screen's odd edge")
        << QRect(0, 0, 1281, 1025) << QRect(0, 0, 854, 683) << QRect(0, 0, 854, 683) << 1.5 << QRect(0, 0, 1281, 1025);
    QTest::newRow("scaled task bar") << QRect(0, 0, 1920, 1200) << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 768)
                                     << 1.5 << QRect(0, 0, 1920, 1152);
    // Only the size is scaled, 1280x768 to 1920x1152. The corner stays at 1280; multiplied by 1.5
    // it would land at 1920, inside the screen.
    QTest::newRow("second screen, scaled, its corner kept")
        << QRect(1280, 0, 1920, 1200) << QRect(1280, 0, 1280, 800) << QRect(1280, 0, 1280, 768) << 1.5
        << QRect(1280, 0, 1920, 1152);
    QTest::newRow("an area beyond the screen is the screen's")
        << screen << screen << QRect(0, 0, 2560, 1024) << 1.0 << screen;
    // A default QRect is empty; taken literally it would leave the window no room.
    QTest::newRow("no area at all leaves the screen") << screen << screen << QRect() << 1.0 << screen;
}

void TestWorkArea::availablePartInDevicePixels()
{
    QFETCH(QRect, deviceScreen);
    QFETCH(QRect, logicalScreen);
    QFETCH(QRect, logicalAvailable);
    QFETCH(qreal, scale);
    QFETCH(QRect, available);
    QCOMPARE(deviceAvailableGeometry(deviceScreen, logicalScreen, logicalAvailable, scale), available);
}

void TestWorkArea::mainWindowCoversTheAvailablePart()
{
    QTemporaryDir folder;
    // Declared after the folder, so the window is destroyed before its folder is removed.
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Retried until it holds or times out, because a desktop may place and frame a window some
    // time after it is shown.
    QTRY_COMPARE(outerGeometry(main.get()), availableScreenGeometry(screen));
    QVERIFY(!main->isMaximized());
    // Its frame lies on the screen, clear of the task bar.
    QVERIFY2(screen->availableGeometry().contains(main->frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                            .arg(main->frameGeometry().x())
                            .arg(main->frameGeometry().y())
                            .arg(main->frameGeometry().width())
                            .arg(main->frameGeometry().height())));
}

QTEST_MAIN(TestWorkArea)
#include "tst_workarea.moc"
