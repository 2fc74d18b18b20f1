#include "common/wrappingbuttons.h"

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QTextOption>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr int captionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

bool isRadio(const QAbstractButton* button)
{
    return qobject_cast<const QRadioButton*>(button) != nullptr;
}

bool isPush(const QAbstractButton* button)
{
    return qobject_cast<const QPushButton*>(button) != nullptr;
}

// Width of the indicator plus the gap before the caption; a push button's
// caption has its bevel's margins on both sides instead.
int indicatorSpace(const QAbstractButton* button)
{
    const QStyle* style = button->style();
    if (isPush(button)) {
        return 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    }
    if (isRadio(button)) {
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
               + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    }
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
           + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
}

int indicatorSide(const QAbstractButton* button)
{
    return button->style()->pixelMetric(isRadio(button) ? QStyle::PM_ExclusiveIndicatorHeight
                                                        : QStyle::PM_IndicatorHeight,
                                        nullptr, button);
}

QStyleOptionButton optionFor(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->isDown()) {
        option.state |= QStyle::State_Sunken;
    }
    const auto* check = qobject_cast<const QCheckBox*>(button);
    if (check != nullptr && check->checkState() == Qt::PartiallyChecked) {
        option.state |= QStyle::State_NoChange;
    } else {
        option.state |= button->isChecked() ? QStyle::State_On : QStyle::State_Off;
    }
    return option;
}

// Laying out captions is the dearest part of opening a window, and every
// opening asks the same questions again: the answers are kept for the
// program run, keyed by everything they depend on. Only the user interface
// thread lays out text, so the caches need no lock.

// The question that a kept answer answers.
enum class Measure {
    WrappedRect,     // the rectangle of the caption wrapped at a width
    WrappedPushRect, // the same, centred as on a push button
    LineWidth,       // the width of the caption on one line
    WidestWord,      // the width of its widest word
    LaidOut,         // the caption laid out for painting at a width
};

struct CaptionKey
{
    QFont font; // compared and hashed by what it asks for, as Qt does
    Measure measure = Measure::LineWidth;
    int width = 0; // the width that the caption wraps at, for the measures that wrap
    QString text;

    friend bool operator==(const CaptionKey&, const CaptionKey&) = default;
};

size_t qHash(const CaptionKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, static_cast<int>(key.measure), key.width, key.text);
}

template <class Value>
QHash<CaptionKey, Value>& answers()
{
    static QHash<CaptionKey, Value> kept;
    return kept;
}

CaptionKey keyOf(const QAbstractButton* button, Measure measure, int width = 0)
{
    return {button->font(), measure, width, button->text()};
}

template <class Value, class Compute>
Value remembered(const CaptionKey& key, Compute compute)
{
    QHash<CaptionKey, Value>& kept = answers<Value>();
    if (const auto found = kept.constFind(key); found != kept.constEnd()) {
        return *found;
    }
    if (kept.size() > 4096) {
        kept.clear(); // a bound for programs that keep changing captions or fonts
    }
    return *kept.insert(key, compute());
}

// The rectangle that a wrapped caption needs within a control of the given
// width.
QRect wrappedCaptionRect(const QAbstractButton* button, int width)
{
    const int textWidth = std::max(1, width - indicatorSpace(button));
    const int flags = isPush(button) ? (captionFlags & ~Qt::AlignLeft) | Qt::AlignHCenter : captionFlags;
    const Measure measure = isPush(button) ? Measure::WrappedPushRect : Measure::WrappedRect;
    return remembered<QRect>(keyOf(button, measure, textWidth), [&] {
        return button->fontMetrics().boundingRect(QRect(0, 0, textWidth, 10000), flags, button->text());
    });
}

} // namespace

namespace wrapping {

int heightForWidth(const QAbstractButton* button, int width)
{
    return std::max(indicatorSide(button), wrappedCaptionRect(button, width).height()) + 2;
}

QSize sizeHint(const QAbstractButton* button)
{
    const int textWidth = remembered<int>(keyOf(button, Measure::LineWidth), [button] {
        return button->fontMetrics().horizontalAdvance(button->text());
    });
    const int width = indicatorSpace(button) + textWidth + 4;
    return {width, heightForWidth(button, width)};
}

QSize minimumSizeHint(const QAbstractButton* button)
{
    // As narrow as the longest word, as low as one line.
    const int widestWord = remembered<int>(keyOf(button, Measure::WidestWord), [button] {
        int widest = 0;
        for (const QString& word : button->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            widest = std::max(widest, button->fontMetrics().horizontalAdvance(word));
        }
        return widest;
    });
    const int width = indicatorSpace(button) + widestWord + 4;
    return {width, std::max(indicatorSide(button), button->fontMetrics().height()) + 2};
}

void paint(QAbstractButton* button)
{
    QStylePainter painter(button);
    const QStyleOptionButton option = optionFor(button);

    QStyleOptionButton indicator = option;
    const int side = indicatorSide(button);
    indicator.rect = QRect(0, (button->height() - side) / 2, side, side);
    painter.drawPrimitive(isRadio(button) ? QStyle::PE_IndicatorRadioButton
                                          : QStyle::PE_IndicatorCheckBox,
                          indicator);

    // The caption's lines are laid out once and then only drawn.
    const int textLeft = indicatorSpace(button);
    const int textWidth = std::max(1, button->width() - textLeft);
    const QStaticText caption = remembered<QStaticText>(keyOf(button, Measure::LaidOut, textWidth), [&] {
        QStaticText text(button->text());
        text.setTextFormat(Qt::PlainText);
        text.setTextWidth(textWidth);
        QTextOption wrap(Qt::AlignLeft);
        wrap.setWrapMode(QTextOption::WordWrap);
        text.setTextOption(wrap);
        text.prepare(QTransform(), button->font());
        return text;
    });
    painter.setPen(option.palette.color(button->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText));
    painter.setFont(button->font());
    painter.drawStaticText(textLeft, (button->height() - static_cast<int>(caption.size().height())) / 2, caption);

    if (button->hasFocus()) {
        const QRect captionArea = wrappedCaptionRect(button, button->width());
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        focus.rect = QRect(textLeft, (button->height() - captionArea.height()) / 2, captionArea.width(),
                           captionArea.height())
                         .adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void paintPushButton(QPushButton* button)
{
    QStylePainter painter(button);
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = button->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
    if (button->isDown()) {
        option.state |= QStyle::State_Sunken;
    } else {
        option.state |= QStyle::State_Raised;
    }
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const int margin = indicatorSpace(button) / 2;
    const QRect textArea = button->rect().adjusted(margin, 0, -margin, 0);
    painter.drawItemText(textArea, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, option.palette,
                         button->isEnabled(), button->text(), QPalette::ButtonText);
    if (button->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        focus.rect = button->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace wrapping
