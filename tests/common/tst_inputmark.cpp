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
    void rangeIsWordedByItsRule();
};

namespace {

const QString notANumber = QStringLiteral("Bitte eine Zahl eingeben, z. B. 2,5");
const QString tooLarge = QStringLiteral("Diese Zahl ist zu groß, um damit zu rechnen");

bool looksMarked(const QLineEdit& box)
{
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
    box.setText(QStringLiteral("x"));
    QVERIFY(!readMarkedBox(&box).has_value());
    QCOMPARE(box.toolTip(), notANumber);

    box.setText(text);
    const std::optional<double> value = readMarkedBox(&box);
    QCOMPARE(value.has_value(), number);
    if (number) {
        QCOMPARE(*value, expected);
    }
    QCOMPARE(box.toolTip(), tip);
    QCOMPARE(looksMarked(box), !tip.isEmpty());
}

void TestInputMark::rangeIsWordedByItsRule()
{
    QLineEdit box;
    const QString range = QStringLiteral("Gerundet muss ST zwischen -32768 und 32767 liegen");
    markProblem(&box, NumberProblem::OutOfRange, range);
    QCOMPARE(box.toolTip(), range);
    QVERIFY(looksMarked(box));
    markProblem(&box, NumberProblem::None, range);
    QVERIFY(box.toolTip().isEmpty());
    QVERIFY(!looksMarked(box));
}

QTEST_MAIN(TestInputMark)
#include "tst_inputmark.moc"
