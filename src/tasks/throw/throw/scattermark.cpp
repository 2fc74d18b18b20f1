/*
 * Paints one mark of the scatter display, a dot for direction 0 and a turned arrow otherwise. The
 * constructor fixes the direction, which picks glyph, name and angle from then on; setMarked
 * touches colour and description alone, and paintEvent reads that colour back from the palette.
 */
#include "throw/scattermark.h"

#include "throw/scatter.h"
#include "throw/scatterdirections.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// The direction is clamped before it serves as an index: -1 becomes 0, and too large a number
// becomes the last entry. The body uses the member, not the raw parameter.
ScatterMark::ScatterMark(int markDirection, QWidget* parent)
    : QLabel(parent)
    , direction(std::clamp(markDirection, 0, static_cast<int>(scatterDirections.size()) - 1))
{
    // The glyph as the label's text, for anyone who reads rather than looks.
    setText(QString(QChar(scatterDirections[static_cast<std::size_t>(direction)].glyph)));
    setAccessibleName(scatterMarkName(direction));
}

void ScatterMark::setMarked(bool marked)
{
    setColour(marked ? QColor(255, 0, 0) : QColor(0, 0, 0));
    setAccessibleDescription(marked ? QStringLiteral("markiert") : QString());
}

void ScatterMark::setColour(const QColor& colour)
{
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
    // The shorter side sets the size, so a mark keeps its shape in an oblong label: 60 by 20
    // pixels leave 58 by 18, a side of 18 and a dot of radius 5.76.
    const double side = std::min(area.width(), area.height());
    painter.translate(area.center());

    if (direction == 0) {
        const double radius = side * 0.32;
        painter.drawEllipse(QPointF(0, 0), radius, radius);
        return;
    }
    // A broad arrow pointing up, turned to its direction: a triangular head
    // over a shaft, as the symbol font drew it.
    painter.rotate(scatterDirections[static_cast<std::size_t>(direction)].angle);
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
