/*
 * Writes single-coloured PNG files into a temporary folder and checks which of them lazyIcon()
 * draws from, and when it reads them. The colour of a picture's centre pixel tells both the file
 * it came from and whether that file was from the first or the second writing. Tests overwrite the
 * files, so init() puts the first writing back before each one. The last test looks at the main
 * window's own icon instead and compares it with the picture in the program's resources.
 */
#include "app/frmMain.h"
#include "app/programicon.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

namespace {

// These sizes are reported by availableSizes(); the larger ones below can be drawn but are not
// reported.
const QList<int> offered{16, 32, 48, 64};
const QList<int> larger{128, 256};

// A colour of its own for each side and each writing of the files.
QRgb colourOf(int side, int writing)
{
    // Side 48 in writing 1 gives 336 + 97 = 433, so hue 73. The twelve hues in use all differ; the
    // closest are 88 (side 64, writing 0) and 89 (side 256, writing 1), which full saturation and
    // value still keep apart in RGB.
    return QColor::fromHsv((side * 7 + writing * 97) % 360, 255, 255).rgb();
}

} // namespace

class TestProgramIcon : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void pictureComesFromItsFileWhenAskedFor_data();
    void pictureComesFromItsFileWhenAskedFor();
    void eachPictureIsReadOnceWhenFirstNeeded();
    void windowSystemIsOfferedTheSmallSizes();
    void mainWindowOffersTheSmallSizesAndDrawsLargeOnes();

private:
    void writeFiles(int writing) const;
    // The %1 stays open here: writeFiles() fills in the side, while lazyIcon() is given the
    // pattern as it is.
    QString pattern() const { return folder.filePath(QStringLiteral("icon-%1.png")); }

    QTemporaryDir folder;
};

void TestProgramIcon::init()
{
    writeFiles(0);
}

void TestProgramIcon::writeFiles(int writing) const
{
    for (const int side : offered + larger) {
        QImage picture(side, side, QImage::Format_ARGB32);
        picture.fill(QColor(colourOf(side, writing)));
        QVERIFY(picture.save(pattern().arg(side), "PNG"));
    }
}

void TestProgramIcon::pictureComesFromItsFileWhenAskedFor_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("side");     // of the picture given
    QTest::addColumn<int>("fileSide"); // of the file it is drawn from
    QTest::newRow("the smallest size") << 16 << 16 << 16;
    // 40 lies between 32 and 48, and the picture is scaled down from 48 rather than up from 32.
    QTest::newRow("between sizes, from the next larger") << 40 << 40 << 48;
    QTest::newRow("below the smallest") << 8 << 8 << 16;
    QTest::newRow("a large size from its own file") << 256 << 256 << 256;
    QTest::newRow("between the large sizes") << 200 << 200 << 256;
    QTest::newRow("beyond the largest, not blown up") << 512 << 256 << 256;
}

void TestProgramIcon::pictureComesFromItsFileWhenAskedFor()
{
    QFETCH(int, asked);
    QFETCH(int, side);
    QFETCH(int, fileSide);
    const QIcon icon = lazyIcon(pattern(), offered, larger);
    // Written after the icon was made: only a picture read when asked for shows it.
    writeFiles(1);
    QCOMPARE(icon.actualSize(QSize(asked, asked)), QSize(side, side));
    // A ratio of 1.0 makes the picture's pixels equal the size asked for, whatever the scale of
    // the screen. For the row that asks for 40, the pixel at 20,20 must then have the colour of
    // side 48 in writing 1.
    const QImage picture = icon.pixmap(QSize(asked, asked), 1.0).toImage();
    QCOMPARE(picture.size(), QSize(side, side));
    QCOMPARE(picture.pixel(side / 2, side / 2), colourOf(fileSide, 1));
}

void TestProgramIcon::eachPictureIsReadOnceWhenFirstNeeded()
{
    const QIcon icon = lazyIcon(pattern(), offered, larger);
    QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).toImage().pixel(8, 8), colourOf(16, 0));
    writeFiles(1);
    // Side 16 was read before the second writing and keeps its old colour. Side 256 is asked for
    // here for the first time, so it shows the new one.
    QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).toImage().pixel(8, 8), colourOf(16, 0));
    QCOMPARE(icon.pixmap(QSize(256, 256), 1.0).toImage().pixel(128, 128), colourOf(256, 1));
}

void TestProgramIcon::windowSystemIsOfferedTheSmallSizes()
{
    const QIcon icon = lazyIcon(pattern(), offered, larger);
    QVERIFY(!icon.isNull());
    const QList<QSize> expected{{16, 16}, {32, 32}, {48, 48}, {64, 64}};
    QCOMPARE(icon.availableSizes(), expected);
    // With no sizes at all the icon is null, not an icon without pictures.
    QVERIFY(lazyIcon(pattern(), {}, {}).isNull());
}

void TestProgramIcon::mainWindowOffersTheSmallSizesAndDrawsLargeOnes()
{
    frmMain main(folder.path());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QList<QSize> expected{{16, 16}, {32, 32}, {48, 48}, {64, 64}};
    QCOMPARE(main.windowIcon().availableSizes(), expected);
    const QImage large = main.windowIcon().pixmap(QSize(256, 256), 1.0).toImage();
    // The pixmap may hold its pixels in another format than the PNG, so the expected picture is
    // brought to the same format before comparing.
    QCOMPARE(large, QImage(QStringLiteral(":/ostrel/ostrel-256.png")).convertToFormat(large.format()));
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
