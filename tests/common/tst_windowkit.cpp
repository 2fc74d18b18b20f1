/*
 * Tries two window helpers on real widgets: setTabChain() by pressing Tab through a shown window,
 * and setTitleBold() by looking at the fonts of a frame and of the label inside it.
 */
#include "common/windowkit.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <array>

class TestWindowKit : public QObject
{
    Q_OBJECT
private slots:
    void tabChainFollowsTheGivenOrder();
    void boldTitleLeavesTheContentsNormal_data();
    void boldTitleLeavesTheContentsNormal();
};

void TestWindowKit::tabChainFollowsTheGivenOrder()
{
    QWidget window;
    std::array<QLineEdit*, 5> boxes{};
    for (QLineEdit*& box : boxes) {
        // The window is the parent and deletes the boxes along with itself.
        box = new QLineEdit(&window);
    }
    // Out of creation order, with a control array in the middle.
    const std::array<QLineEdit*, 2> middle = {boxes[1], boxes[3]};
    // Single boxes and an array may be mixed; the array's boxes are taken in turn, giving 4, 1, 3,
    // 0. Box 2 is left out and is not part of the check.
    setTabChain(boxes[4], middle, boxes[0]);
    window.show();
    // Keyboard focus needs an active window, so the test waits for that before it sets the focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    boxes[4]->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), boxes[4]);

    for (QWidget* next : {boxes[1], boxes[3], boxes[0]}) {
        // The key goes to whichever box has the focus now, so each step builds on the one before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestWindowKit::boldTitleLeavesTheContentsNormal_data()
{
    QTest::addColumn<bool>("ownFont");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("pointSize");
    // Taken from the default font, as the size differs between systems.
    const int plainSize = QFont().pointSize();
    QTest::newRow("a control in the frame's type") << false << false << plainSize;
    QTest::newRow("a result in bold type of its own") << true << true << 18;
}

void TestWindowKit::boldTitleLeavesTheContentsNormal()
{
    QFETCH(bool, ownFont);
    QFETCH(bool, bold);
    QFETCH(int, pointSize);
    QWidget window;
    QGroupBox* frame = placedFrame(QStringLiteral(" Abweichung:"), &window, {0, 0, 1500, 1500});
    auto* control = new QLabel(QStringLiteral("3"), frame);
    if (ownFont) {
        // Set before the title is made bold, so that the test shows a font of the label's own
        // surviving it.
        setLargeResultFont(control, QFont::Bold);
    }
    // A child widget takes over its parent's font where it has none of its own, so bold type on
    // the frame would normally reach the label too.
    setTitleBold(frame);

    QVERIFY(frame->font().bold());
    QCOMPARE(control->font().bold(), bold);
    QCOMPARE(control->font().pointSize(), pointSize);
}

QTEST_MAIN(TestWindowKit)
#include "tst_windowkit.moc"
