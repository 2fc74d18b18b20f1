/*
 * Builds and styles the widgets that windows are put together from. The placing helpers create a
 * child of the given parent, which then owns it, and set its geometry through placeTwips(). Fonts
 * are set on a widget only where it departs from its parent, because setTitleBold() tells by that
 * which controls to leave alone.
 */
#include "common/windowkit.h"

#include "common/twips.h"

#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Only the weight is set, so family and size still come from the parent and,
// once the window is in the frame, from the main window.
QFont weightOnly(QFont::Weight weight)
{
    QFont font;
    font.setWeight(weight);
    return font;
}

} // namespace

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* placedLabel(const PlacedLabel& label, QWidget* parent)
{
    return placedLabel(QString::fromUtf8(label.text), parent, label.place, label.weight, label.alignment);
}

QLabel* placedLabel(const QString& text, QWidget* parent, const TwipsPlace& place, QFont::Weight weight,
                    Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    // A label of normal weight gets no font of its own, so it goes on following its parent's, and
    // setTitleBold() can still reach it.
    if (weight != QFont::Normal) {
        QFont font = label->font();
        font.setWeight(weight);
        label->setFont(font);
    }
    // Vertical flags in the argument are dropped, so that they cannot compete with the centring.
    label->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    placeTwips(label, place);
    return label;
}

QLineEdit* placedBox(const char* name, QWidget* parent, const TwipsPlace& place, Qt::Alignment alignment)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(alignment);
    placeTwips(box, place);
    return box;
}

QGroupBox* placedFrame(const QString& title, QWidget* parent, const TwipsPlace& place)
{
    auto* frame = new QGroupBox(title, parent);
    placeTwips(frame, place);
    return frame;
}

void setTitleBold(QGroupBox* frame)
{
    frame->setFont(weightOnly(QFont::Bold));
    // Direct children are enough: widgets deeper down inherit the normal weight from them.
    for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Qt sets this attribute when a widget is given a font explicitly, so a heading from
        // boldLabel() stays bold.
        if (!control->testAttribute(Qt::WA_SetFont)) {
            control->setFont(weightOnly(QFont::Normal));
        }
    }
}

QFrame* sunkenLine(QWidget* parent, Qt::Orientation orientation)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void setLargeResultFont(QWidget* result, QFont::Weight weight)
{
    QFont font = result->font();
    font.setPointSize(18);
    font.setWeight(weight);
    result->setFont(font);
}

void giveBackground(QWidget* widget, QPalette::ColorRole background, const QColor& colour)
{
    // Qt draws text on each background in a matching role; setting the wrong one would leave the
    // visible text unchanged.
    const QPalette::ColorRole text = background == QPalette::Base     ? QPalette::Text
                                     : background == QPalette::Button ? QPalette::ButtonText
                                                                      : QPalette::WindowText;
    QPalette palette = widget->palette();
    // Without a group, the colour is set for the active, inactive and disabled states alike.
    palette.setColor(background, colour);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, text, QColor(0, 0, 0));
    }
    // darker(200) halves the brightness: a grey of 224 gives disabled text of 112.
    palette.setColor(QPalette::Disabled, text, colour.darker(200));
    widget->setPalette(palette);
}

void setTabChain(const std::vector<QWidget*>& order)
{
    // Each step links a widget to the one before it. Starting at 1 makes an empty or single-entry
    // list do nothing.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}
