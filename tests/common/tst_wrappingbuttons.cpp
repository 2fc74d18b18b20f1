#include "common/wrappingbuttons.h"

#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QTest>

#include <algorithm>

namespace {

const QString caption = QStringLiteral("Schütze bewegt sich mit halber Geschwindigkeit");
constexpr int width = 120;

QFont baseFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    return font;
}

int indicatorSpace(const QRadioButton& button)
{
    const QStyle* style = button.style();
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button)
           + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
}

// The height that the caption needs at the width, measured afresh in the
// button's font: the lines it wraps into, or the indicator where that is taller.
int measuredHeight(const QRadioButton& button, int at)
{
    const QRect lines = button.fontMetrics().boundingRect(QRect(0, 0, at - indicatorSpace(button), 10000),
                                                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap
                                                              | Qt::TextShowMnemonic,
                                                          caption);
    const int indicator = button.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, &button);
    return std::max(indicator, lines.height()) + 2;
}

// Whether the button's kept height matches a fresh measure at every width
// from one word a line to one line; the widths between are where a stale
// measure of another font wraps differently.
bool keptHeightsAreMeasured(const QRadioButton& button)
{
    for (int at = width / 3; at <= 3 * width; at += 5) {
        if (button.heightForWidth(at) != measuredHeight(button, at)) {
            return false;
        }
    }
    return true;
}

} // namespace

class TestWrappingButtons : public QObject
{
    Q_OBJECT
private slots:
    void keptMeasuresFollowTheFont_data();
    void keptMeasuresFollowTheFont();
};

void TestWrappingButtons::keptMeasuresFollowTheFont_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("fontsBefore"); // other fonts measured in between
    QFont larger = baseFont();
    larger.setPointSize(14);
    QFont bold = baseFont();
    bold.setBold(true);
    QFont serif = baseFont();
    serif.setFamilies({QStringLiteral("DejaVu Serif")});
    QTest::newRow("the same font") << baseFont() << 0;
    QTest::newRow("a larger size") << larger << 0;
    QTest::newRow("bold") << bold << 0;
    QTest::newRow("another family") << serif << 0;
    QTest::newRow("after more fonts than are kept") << larger << 40;
}

void TestWrappingButtons::keptMeasuresFollowTheFont()
{
    QFETCH(QFont, font);
    QFETCH(int, fontsBefore);
    WrappingRadioButton button(caption);
    button.setFont(baseFont());
    QVERIFY(keptHeightsAreMeasured(button));
    QVERIFY(button.sizeHint().isValid());
    for (int size = 0; size < fontsBefore; ++size) {
        QFont other = baseFont();
        other.setPixelSize(6 + size);
        button.setFont(other);
        QVERIFY(keptHeightsAreMeasured(button));
    }
    button.setFont(font);
    QVERIFY(keptHeightsAreMeasured(button));
    QCOMPARE(button.sizeHint().width(),
             indicatorSpace(button) + button.fontMetrics().horizontalAdvance(caption) + 4);
}

QTEST_MAIN(TestWrappingButtons)
#include "tst_wrappingbuttons.moc"
