/*
 * Checks chosenPlatform() against a table of sessions. The four values are passed in as arguments,
 * so the result does not hang on the environment the test runs in. The rows expect "xcb" where
 * GNOME is among the desktops, both a Wayland and an X11 display are named and no platform is set
 * already; the others expect an empty answer.
 */
#include "app/platformchoice.h"

#include <QTest>

// The platform that the program asks for, from the session's environment.
class TestPlatformChoice : public QObject
{
    Q_OBJECT
private slots:
    void choosesFromTheSession_data();
    void choosesFromTheSession();
};

void TestPlatformChoice::choosesFromTheSession_data()
{
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("currentDesktop");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("x11Display");
    // Empty stands for no choice made by the program.
    QTest::addColumn<QByteArray>("chosen");

    QTest::newRow("GNOME on Wayland with Xwayland") << QByteArray() << QByteArray("GNOME")
                                                    << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb");
    // The desktop value is a list separated by colons. GNOME comes second here, so comparing the
    // whole value or just its first entry would fail this row.
    QTest::newRow("GNOME among others") << QByteArray() << QByteArray("ubuntu:GNOME") << QByteArray("wayland-0")
                                        << QByteArray(":1") << QByteArray("xcb");
    QTest::newRow("GNOME Classic") << QByteArray() << QByteArray("GNOME-Classic:GNOME") << QByteArray("wayland-0")
                                   << QByteArray(":0") << QByteArray("xcb");
    // Differs from the first row only in the platform already set, which shows that this value
    // alone turns the choice off.
    QTest::newRow("the user's choice") << QByteArray("wayland") << QByteArray("GNOME") << QByteArray("wayland-0")
                                       << QByteArray(":0") << QByteArray();
    QTest::newRow("GNOME without Xwayland") << QByteArray() << QByteArray("GNOME") << QByteArray("wayland-0")
                                            << QByteArray() << QByteArray();
    QTest::newRow("GNOME on X11") << QByteArray() << QByteArray("GNOME") << QByteArray() << QByteArray(":0")
                                  << QByteArray();
    QTest::newRow("KDE Plasma on Wayland") << QByteArray() << QByteArray("KDE") << QByteArray("wayland-0")
                                           << QByteArray(":0") << QByteArray();
    QTest::newRow("sway") << QByteArray() << QByteArray("sway") << QByteArray("wayland-1") << QByteArray(":1")
                          << QByteArray();
    QTest::newRow("no desktop named") << QByteArray() << QByteArray() << QByteArray("wayland-0") << QByteArray(":0")
                                      << QByteArray();
}

void TestPlatformChoice::choosesFromTheSession()
{
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, currentDesktop);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, x11Display);
    QFETCH(QByteArray, chosen);
    QCOMPARE(chosenPlatform(qpaPlatform, currentDesktop, waylandDisplay, x11Display), chosen);
}

// Runs without an application object, so the test itself needs no display.
QTEST_APPLESS_MAIN(TestPlatformChoice)

#include "tst_platformchoice.moc"
