#include "common/wrappingbuttons.h"

#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QTest>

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

// What the caption needs at the width, measured afresh in the button's font.
QRect measured(const QRadioButton& button)
{
    return button.fontMetrics().boundingRect(QRect(0, 0, width - indicatorSpace(button), 10000),
                                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap
                                                 | Qt::TextShowMnemonic,
                                             caption);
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
    QCOMPARE(wrappedCaptionRect(&button, width), measured(button));
    QVERIFY(button.sizeHint().isValid());
    for (int size = 0; size < fontsBefore; ++size) {
        QFont other = baseFont();
        other.setPixelSize(6 + size);
        button.setFont(other);
        QCOMPARE(wrappedCaptionRect(&button, width), measured(button));
    }
    button.setFont(font);
    QCOMPARE(wrappedCaptionRect(&button, width), measured(button));
    QCOMPARE(button.sizeHint().width(),
             indicatorSpace(button) + button.fontMetrics().horizontalAdvance(caption) + 4);
}

QTEST_MAIN(TestWrappingButtons)
#include "tst_wrappingbuttons.moc"
