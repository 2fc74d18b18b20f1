/*
 * Checks that a box with an unusable number gets a tool tip and another background, and that both
 * go once the problem is gone. A box's text passes through readBoxNumber(), whose problem goes to
 * InputMarks::mark(); the box itself and tipOf() must then tell the same. The last test calls
 * markProblem() directly, without an InputMarks.
 */
#include "common/inputmark.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

class TestInputMark : public QObject
{
    Q_OBJECT
private slots:
    void readsAndMarksABox_data();
    void readsAndMarksABox();
    void marksAreHeldForEachBox();
    void rangeIsWordedByItsRule();
};

namespace {

// These wordings are compared letter for letter, so a change to the messages shown has to be made
// here too.
const QString notANumber = QStringLiteral("Bitte eine Zahl eingeben, z. B. 2,5");
const QString tooLarge = QStringLiteral("Diese Zahl ist zu groß, um damit zu rechnen");

bool looksMarked(const QLineEdit& box)
{
    // Compares with the application's own palette for such a box, so that no particular colour is
    // laid down and the test holds under any style.
    return box.palette().color(QPalette::Base) != QApplication::palette(&box).color(QPalette::Base);
}

} // namespace

void TestInputMark::readsAndMarksABox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("expected");
    QTest::newRow("a number clears the mark") << "2,5" << "" << true << 2.5;
    QTest::newRow("a negative number") << "-3" << "" << true << -3.0;
    // Where number is false the expected value is never looked at; 0.0 only fills the column.
    QTest::newRow("empty") << "" << notANumber << false << 0.0;
    QTest::newRow("full stop") << "2.5" << notANumber << false << 0.0;
    QTest::newRow("beyond the doubles") << QString(400, u'9') << tooLarge << false << 0.0;
}

void TestInputMark::readsAndMarksABox()
{
    QFETCH(QString, text);
    QFETCH(QString, tip);
    QFETCH(bool, number);
    QFETCH(double, expected);
    QLineEdit box;
    InputMarks marks;
    // The box is marked first, so that the rows with a good number show a mark being taken away
    // and "beyond the doubles" shows one replaced by another.
    box.setText(QStringLiteral("x"));
    const NumberReading unreadable = readBoxNumber(box.text());
    QVERIFY(!unreadable.usable().has_value());
    marks.mark(&box, unreadable.problem);
    QCOMPARE(box.toolTip(), notANumber);
    QCOMPARE(marks.tipOf(&box), notANumber);

    box.setText(text);
    const NumberReading reading = readBoxNumber(box.text());
    marks.mark(&box, reading.problem);
    const std::optional<double> value = reading.usable();
    QCOMPARE(value.has_value(), number);
    if (number) {
        QCOMPARE(*value, expected);
    }
    QCOMPARE(box.toolTip(), tip);
    QCOMPARE(marks.tipOf(&box), tip);
    // An empty tip and a normal background go together; one without the other fails.
    QCOMPARE(looksMarked(box), !tip.isEmpty());
}

void TestInputMark::marksAreHeldForEachBox()
{
    // The boxes are declared before marks and so outlive it. That matters because clear() is given
    // no box and has to reach the marked ones by itself.
    QLineEdit first;
    QLineEdit second;
    InputMarks marks;
    const QString range = QStringLiteral("Gerundet muss ST zwischen -32768 und 32767 liegen");
    // OutOfRange brings its own wording as the third argument, while the other problems here are
    // marked without one.
    marks.mark(&first, NumberProblem::OutOfRange, range);
    marks.mark(&second, NumberProblem::TooLarge);
    QCOMPARE(marks.tipOf(&first), range);
    QCOMPARE(marks.tipOf(&second), tooLarge);

    // Another problem is another mark; marking one box leaves the other.
    marks.mark(&first, NumberProblem::NotANumber);
    QCOMPARE(first.toolTip(), notANumber);
    QCOMPARE(marks.tipOf(&first), notANumber);
    QCOMPARE(second.toolTip(), tooLarge);

    marks.mark(&first, NumberProblem::None);
    QVERIFY(marks.tipOf(&first).isEmpty());
    QVERIFY(first.toolTip().isEmpty());
    QVERIFY(!looksMarked(first));
    QVERIFY(looksMarked(second));

    // Clearing writes back every box that was marked.
    marks.mark(&first, NumberProblem::NotANumber);
    marks.clear();
    // Equal to a fresh object: clearing may leave no trace of the boxes behind.
    QCOMPARE(marks, InputMarks());
    for (const QLineEdit* box : {&first, &second}) {
        QVERIFY(marks.tipOf(box).isEmpty());
        QVERIFY(box->toolTip().isEmpty());
        QVERIFY(!looksMarked(*box));
    }
}

void TestInputMark::rangeIsWordedByItsRule()
{
    QLineEdit box;
    const QString range = QStringLiteral("Gerundet muss ST zwischen -32768 und 32767 liegen");
    markProblem(&box, NumberProblem::OutOfRange, range);
    QCOMPARE(box.toolTip(), range);
    QVERIFY(looksMarked(box));
    // With None the wording passed along must not be shown.
    markProblem(&box, NumberProblem::None, range);
    QVERIFY(box.toolTip().isEmpty());
    QVERIFY(!looksMarked(box));
}

QTEST_MAIN(TestInputMark)
#include "tst_inputmark.moc"
