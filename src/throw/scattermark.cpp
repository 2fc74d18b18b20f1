#include "throw/scattermark.h"

#include "throw/scatter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace {

// The glyph each mark stands for, as the text of its label for anyone who
// reads rather than looks: arrows up, up-right, down-right, down, down-left,
// up-left, and the dot.
constexpr std::array<char16_t, 7> glyphs = {u'\u25CF', u'\u2B06', u'\u2B08', u'\u2B0A',
                                            u'\u2B07', u'\u2B0B', u'\u2B09'};

// Clockwise from straight up, in degrees.
constexpr std::array<double, 7> angles = {0, 0, 45, 135, 180, 225, 315};

} // namespace

ScatterMark::ScatterMark(int markDirection, QWidget* parent)
    : QLabel(parent)
    , direction(std::clamp(markDirection, 0, 6))
{
    setText(QString(QChar(glyphs[static_cast<std::size_t>(direction)])));
    setAccessibleName(ScatterMarkName(direction));
}

void ScatterMark::setMarked(bool marked)
{
    setColour(marked ? QColor(255, 0, 0) : QColor(0, 0, 0));
    setAccessibleDescription(marked ? QStringLiteral("markiert") : QString());
}

void ScatterMark::setColour(const QColor& colour)
{
    // Starts from a copy of the current palette, so that the other colour roles stay as they are.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

QColor ScatterMark::colour() const
{
    return palette().color(QPalette::WindowText);
}

void ScatterMark::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour());
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double side = std::min(area.width(), area.height());
    painter.translate(area.center());

    if (direction == 0) {
        const double radius = side * 0.32;
        painter.drawEllipse(QPointF(0, 0), radius, radius);
        return;
    }
    // A broad arrow pointing up, turned to its direction: a triangular head
    // over a shaft, as the symbol font drew it.
    painter.rotate(angles[static_cast<std::size_t>(direction)]);
    const double half = side / 2;
    const double shaft = half * 0.34;
    QPainterPath arrow;
    arrow.moveTo(0, -half);
    arrow.lineTo(half * 0.85, -half * 0.05);
    arrow.lineTo(shaft, -half * 0.05);
    arrow.lineTo(shaft, half);
    arrow.lineTo(-shaft, half);
    arrow.lineTo(-shaft, -half * 0.05);
    arrow.lineTo(-half * 0.85, -half * 0.05);
    arrow.closeSubpath();
    painter.drawPath(arrow);
}
