/*
 * Drives the dice window inside a running main frame and checks its layout, focus order, rolls and
 * warnings for sums of 17 and 18. Before each test a fresh frame, a fixed random source and a
 * message box watcher are set up, and the window is opened through its menu entry. A test that
 * causes warnings must take them from the watcher through verifyWarnings(). The clean-up fails on
 * a box left over, so a test that expects none needs no check of its own.
 */
#include "app/frmMain.h"
#include "common/randomsource.h"
#include "common/twips.h"
#include "dice/frmWurf.h"

#include "framefixture.h"
#include "messageboxwatcher.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

namespace {

const QString title18 = QStringLiteral("WURFERGEBNIS: 18 !!!");
const QString text18 = QStringLiteral(
    "KRITISCHER FEHLER!!!\r\nDieser Wurf ging TOTAL daneben!\r\n\r\n... und möge Gott mit dir sein...");
const QString title17 = QStringLiteral("Wurfergebnis: 17");
const QString text17 = QStringLiteral("Kritischer Fehler! Der Wurf ging daneben!");

} // namespace

class TestFrmWurf : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensWithItsInitialValues();
    void controlsSitInTheFrame_data();
    void controlsSitInTheFrame();
    void captionsFit();
    void tabOrderSkipsTheSum();
    void rollsFillTheBoxesAndWarnOnCriticalFailures();
    void writtenSumsWarn_data();
    void writtenSumsWarn();
    void settingTheSumBoxDirectlyWarnsOnce();
    void warningHoldsTheWriterUntilClosed();
    void typedDiceGiveWayToTheNextRoll();
    void typedDiceAddUp_data();
    void typedDiceAddUp();
    void rollForAnotherWindowOpensWithoutMark();
    void closingLosesEverything();

private:
    QAction* mnWurf() const { return main->findChild<QAction*>(QStringLiteral("mnWurf")); }
    // Searched afresh at each call, so it gives null once the closed window has left the frame,
    // while the member window would still hold the old address.
    frmWurf* openedWindow() const { return main->findChild<frmWurf*>(QStringLiteral("frmWurf")); }
    // Each box seen so far was the warning for the next of these sums, in order.
    void verifyWarnings(const QList<int>& sums);
    // The warning that the sum box now showing called for, if any.
    void verifyWarningForShownSum() { verifyWarnings(warningsFor(window->txtSum->text())); }
    static QList<int> warningsFor(const QString& sum)
    {
        const int value = sum.toInt();
        return value == 17 || value == 18 ? QList<int>{value} : QList<int>{};
    }

    QTemporaryDir folder;
    std::unique_ptr<frmMain> main;
    // Belongs to the frame, not to the test: it is valid until that window closes or cleanup()
    // resets the frame, and init() sets it anew.
    frmWurf* window = nullptr;
    std::unique_ptr<MessageBoxWatcher> boxes;
};

void TestFrmWurf::init()
{
    // A fixed seed and a clock that stands still make the rolls repeat from run to run, whatever
    // tests ran before; the test of a thousand rolls relies on this.
    sharedRandom() = RandomSource(4711, [] { return std::uint64_t{1234567}; });
    boxes = std::make_unique<MessageBoxWatcher>();
    main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    window = openThroughMenu<frmWurf>(*main, QStringLiteral("mnWurf"), QStringLiteral("frmWurf"));
    QVERIFY(window != nullptr);
}

void TestFrmWurf::cleanup()
{
    // A test that expected warnings has checked and cleared them.
    QVERIFY(boxes->seen().isEmpty());
    // The frame goes first, so that the watcher is still there for a box that opens while the
    // windows close.
    main.reset();
    boxes.reset();
}

// Builds the whole box for each sum and compares the list with the boxes taken from the watcher,
// so number, order and wording must agree. An empty list asserts that no box came. A sum other
// than 18 is treated as 17, so callers pass just those two.
void TestFrmWurf::verifyWarnings(const QList<int>& sums)
{
    QList<SeenMessageBox> expected;
    for (int sum : sums) {
        expected.append(
            okBox(QMessageBox::Critical, sum == 18 ? title18 : title17, sum == 18 ? text18 : text17));
    }
    QCOMPARE(boxes->take(), describedBoxes(expected));
}

void TestFrmWurf::opensWithItsInitialValues()
{
    QVERIFY(mnWurf()->isChecked());
    QCOMPARE(window->windowTitle(), QStringLiteral("Würfel"));
    QCOMPARE(window->minimumSize(), QSize(twipsToPixels(2940), twipsToPixels(1155)));
    QCOMPARE(window->maximumSize(), window->minimumSize());

    for (QLineEdit* die : {window->txtDice1, window->txtDice2, window->txtDice3}) {
        QVERIFY(die->text().isEmpty());
        QCOMPARE(die->maxLength(), 1);
        QCOMPARE(die->alignment(), Qt::AlignCenter);
        QVERIFY(!die->isReadOnly());
    }
    QVERIFY(window->txtSum->text().isEmpty());
    QVERIFY(window->txtSum->isReadOnly());
    QCOMPARE(window->txtSum->alignment(), Qt::AlignCenter);
    QCOMPARE(window->txtSum->palette().color(QPalette::Base), QColor(224, 224, 224));
    QCOMPARE(window->chkWurf->text(), QStringLiteral("Auto-Würfeln"));
    QCOMPARE(window->chkWurf->checkState(), Qt::Checked);
    QCOMPARE(window->cmdWurf->text(), QStringLiteral("Würfeln"));

    auto* frame = window->findChild<QGroupBox*>();
    QCOMPARE(frame->title(), QStringLiteral(" Würfel "));
    QVERIFY(frame->font().bold());
    QCOMPARE(window->findChild<QLabel*>()->text(), QStringLiteral("  ="));
    // Qt hands a parent's font down to its children, so the bold frame would make the controls
    // bold too unless they carry a font of their own.
    for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(!control->font().bold(), qPrintable(control->objectName()));
        QCOMPARE(control->font().pointSize(), main->font().pointSize());
    }
    // The focus arrives with the event loop once the window is active, so this waits for it rather
    // than asking once.
    QTRY_COMPARE(QApplication::focusWidget(), window->txtDice1);
}

// Positions count from the frame's corner. Die 1 ends at 240 + 495 = 735, 105 twips before die 2;
// die 3 ends at 1935, which leaves 225 twips for the equals sign before the sum.
void TestFrmWurf::controlsSitInTheFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("die 1") << "txtDice1" << QRect(240, 360, 495, 285);
    QTest::newRow("die 2") << "txtDice2" << QRect(840, 360, 495, 285);
    QTest::newRow("die 3") << "txtDice3" << QRect(1440, 360, 495, 285);
    QTest::newRow("sum") << "txtSum" << QRect(2160, 360, 495, 285);
    QTest::newRow("auto roll") << "chkWurf" << QRect(240, 720, 1335, 255);
    QTest::newRow("roll button") << "cmdWurf" << QRect(1800, 720, 855, 255);
}

void TestFrmWurf::controlsSitInTheFrame()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    auto* frame = window->findChild<QGroupBox*>();
    QCOMPARE(frame->geometry(), twipsRect(0, 0, 2895, 1095));
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget(), frame);
    QCOMPARE(control->geometry(), twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void TestFrmWurf::captionsFit()
{
    // Nothing clipped: each caption fits its control and the sign stands
    // between the third die and the sum.
    const QStyle* style = window->style();
    const int checkNeeds = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, window->chkWurf)
                           + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, window->chkWurf)
                           + window->chkWurf->fontMetrics().horizontalAdvance(window->chkWurf->text());
    QVERIFY2(checkNeeds <= window->chkWurf->width(), qPrintable(QString::number(checkNeeds)));
    const int buttonNeeds = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, window->cmdWurf)
                            + window->cmdWurf->fontMetrics().horizontalAdvance(window->cmdWurf->text());
    QVERIFY2(buttonNeeds <= window->cmdWurf->width(), qPrintable(QString::number(buttonNeeds)));
    auto* sign = window->findChild<QLabel*>();
    QCOMPARE(sign->pos(), twipsRect(1935, 360, 0, 0).topLeft());
    QCOMPARE(sign->size(), sign->sizeHint());
    // QRect::right() is the last column inside the rectangle, left + width - 1, so a sign that
    // ends where the sum begins still passes: left 10 and width 5 give 14, below a sum at 15.
    QVERIFY(sign->geometry().right() < window->txtSum->geometry().left());
    QVERIFY(sign->geometry().left() > window->txtDice3->geometry().right());
}

void TestFrmWurf::tabOrderSkipsTheSum()
{
    QTRY_COMPARE(QApplication::focusWidget(), window->txtDice1);
    const QList<QWidget*> order = {window->txtDice2, window->txtDice3, window->cmdWurf, window->chkWurf};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QCOMPARE(window->txtSum->focusPolicy(), Qt::ClickFocus);
}

// Rolls often enough to meet the rarest sums: 3 and 18 each come up once in 216 rolls on average,
// so about 4.6 times in 1000. With another seed one of them could be missed.
void TestFrmWurf::rollsFillTheBoxesAndWarnOnCriticalFailures()
{
    QList<int> warned;
    std::set<int> sums;
    for (int roll = 0; roll < 1000; ++roll) {
        window->cmdWurf->click();
        int total = 0;
        for (QLineEdit* die : {window->txtDice1, window->txtDice2, window->txtDice3}) {
            const int face = die->text().toInt();
            QVERIFY2(face >= 1 && face <= 6, qPrintable(die->text()));
            QCOMPARE(die->text(), QString::number(face));
            total += face;
        }
        QCOMPARE(window->txtSum->text(), QString::number(total));
        sums.insert(total);
        if (total >= 17) {
            warned.append(total);
        }
        QCOMPARE(boxes->seen().size(), warned.size()); // each warning came with its own roll
    }
    QCOMPARE(sums.size(), std::size_t{16}); // every sum from 3 to 18 came up
    verifyWarnings(warned);
}

// The repeated sums matter because QLineEdit sends textChanged only when its text differs, so
// merely setting the same 18 again would not be noticed through that signal.
void TestFrmWurf::writtenSumsWarn_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QList<int>>("warnings");
    QTest::newRow("18 warns 18 only") << QStringList{"18"} << QList<int>{18};
    QTest::newRow("17 warns 17 only") << QStringList{"17"} << QList<int>{17};
    QTest::newRow("16 warns nothing") << QStringList{"16"} << QList<int>{};
    QTest::newRow("3 warns nothing") << QStringList{"3"} << QList<int>{};
    QTest::newRow("typed zeros warn nothing") << QStringList{"0"} << QList<int>{};
    QTest::newRow("typed nines warn nothing") << QStringList{"27"} << QList<int>{};
    QTest::newRow("emptied box warns nothing") << QStringList{"17", ""} << QList<int>{17};
    QTest::newRow("the same 18 twice warns twice") << QStringList{"18", "18"} << QList<int>{18, 18};
    QTest::newRow("the same 17 twice warns twice") << QStringList{"17", "17"} << QList<int>{17, 17};
    QTest::newRow("a sum between two 17s") << QStringList{"17", "16", "17"} << QList<int>{17, 17};
    QTest::newRow("18 after 17") << QStringList{"17", "18"} << QList<int>{17, 18};
}

void TestFrmWurf::writtenSumsWarn()
{
    QFETCH(QStringList, writes);
    QFETCH(QList<int>, warnings);
    for (const QString& sum : writes) {
        window->setSum(sum);
        QCOMPARE(window->txtSum->text(), sum);
    }
    verifyWarnings(warnings);
}

// Goes past setSum(), so here the warning must come from the change of the box's text itself, and
// once for each text.
void TestFrmWurf::settingTheSumBoxDirectlyWarnsOnce()
{
    window->txtSum->setText(QStringLiteral("18"));
    window->txtSum->setText(QStringLiteral("17"));
    verifyWarnings({18, 17});
}

// The hook runs while the box is open and notes that the 18 already stands in the sum box and that
// setSum() has not returned. If the hook never ran, shownBehind would stay empty and the
// comparison would fail.
void TestFrmWurf::warningHoldsTheWriterUntilClosed()
{
    bool returned = false;
    QString shownBehind;
    boxes->whileOpen = [&](const SeenMessageBox&) {
        shownBehind = window->txtSum->text();
        QVERIFY(!returned);
    };
    window->setSum(QStringLiteral("18"));
    returned = true;
    QCOMPARE(shownBehind, QStringLiteral("18"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    verifyWarnings({18});
}

// A die box holds one character, so typing 45 leaves 4, and letters are let in. The roll replaces
// both, even with the check box off.
void TestFrmWurf::typedDiceGiveWayToTheNextRoll()
{
    QTest::keyClicks(window->txtDice1, QStringLiteral("45"));
    QTest::keyClicks(window->txtDice2, QStringLiteral("x"));
    QCOMPARE(window->txtDice1->text(), QStringLiteral("4"));
    QCOMPARE(window->txtDice2->text(), QStringLiteral("x"));
    QVERIFY(window->txtSum->text().isEmpty());

    // Unchecked, "Auto-Würfeln" only tells the grenade window to take typed dice.
    window->chkWurf->click();
    QCOMPARE(window->chkWurf->checkState(), Qt::Unchecked);
    QTest::mouseClick(window->cmdWurf, Qt::LeftButton);
    for (QLineEdit* die : {window->txtDice1, window->txtDice2, window->txtDice3}) {
        QVERIFY2(QStringList({"1", "2", "3", "4", "5", "6"}).contains(die->text()), qPrintable(die->text()));
    }
    QCOMPARE(window->txtSum->text(), QString::number(window->diceTotal().value_or(-1)));
    verifyWarningForShownSum();
}

// Digits that no die has still add up: 0 + 9 + 9 = 18. One box that is empty or holds no digit
// leaves the whole roll without a total.
void TestFrmWurf::typedDiceAddUp_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("total"); // -1 for none
    QTest::newRow("4, 5 and 6") << QStringList{"4", "5", "6"} << 15;
    QTest::newRow("0 and nines") << QStringList{"0", "9", "9"} << 18;
    QTest::newRow("an empty box") << QStringList{"4", "", "6"} << -1;
    QTest::newRow("a letter") << QStringList{"4", "x", "6"} << -1;
    QTest::newRow("a lone comma") << QStringList{"4", "5", ","} << -1;
}

// The row that adds up to 18 must raise no warning, since nothing is written to the sum box;
// cleanup() would find the message.
void TestFrmWurf::typedDiceAddUp()
{
    QFETCH(QStringList, typed);
    QFETCH(int, total);
    const std::array<QLineEdit*, 3> dice = {window->txtDice1, window->txtDice2, window->txtDice3};
    for (std::size_t i = 0; i < dice.size(); ++i) {
        QTest::keyClicks(dice[i], typed[static_cast<qsizetype>(i)]);
    }
    QCOMPARE(window->diceTotal().value_or(-1), total);
    QVERIFY(window->txtSum->text().isEmpty()); // adding up writes nothing
}

// The menu entry first closes the window that init() opened. The dice window then appears and
// rolls at the call of Wurf(), while its menu entry stays unchecked.
void TestFrmWurf::rollForAnotherWindowOpensWithoutMark()
{
    mnWurf()->trigger();
    QVERIFY(openedWindow() == nullptr);

    // What the grenade window does on "Berechnen" while the dice window is closed.
    frmWurf& dice = main->diceWindow();
    QCOMPARE(dice.chkWurf->checkState(), Qt::Checked);
    dice.Wurf();
    QVERIFY(dice.isVisible());
    QVERIFY(!mnWurf()->isChecked());
    QVERIFY(!dice.txtDice1->text().isEmpty());
    QCOMPARE(dice.txtSum->text(), QString::number(dice.diceTotal().value_or(-1)));
    // The helper reads the sum through the member, which still points at the window closed above.
    window = &dice;
    verifyWarningForShownSum();
}

// A roll fills the boxes and a click clears the check mark before closing, so the initial state
// after reopening proves that nothing was kept.
void TestFrmWurf::closingLosesEverything()
{
    window->cmdWurf->click();
    verifyWarningForShownSum();
    window->chkWurf->click();
    window->parentWidget()->close();
    QVERIFY(!mnWurf()->isChecked());
    // The window may be deleted only once the event loop runs, so this waits; the member must not
    // be used until it is set again below.
    QTRY_VERIFY(openedWindow() == nullptr);

    mnWurf()->trigger();
    window = openedWindow();
    QVERIFY(window != nullptr);
    QVERIFY(mnWurf()->isChecked());
    for (QLineEdit* box : {window->txtDice1, window->txtDice2, window->txtDice3, window->txtSum}) {
        QVERIFY(box->text().isEmpty());
    }
    QCOMPARE(window->chkWurf->checkState(), Qt::Checked);
}

QTEST_MAIN(TestFrmWurf)
#include "tst_frmwurf.moc"
