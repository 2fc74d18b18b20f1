#pragma once

#include <QLabel>

// One mark of the scatter display: an arrow pointing away from the aimed
// point, or the point itself. They are painted rather than set as glyphs of
// a symbol font, so they look the same on every machine. The mark
// takes the label's text colour, so turning a mark red is a palette change.
// For a screen reader each mark is named by where it points ("oben rechts",
// "Treffer"), and the red one is described as marked.
class ScatterMark final : public QLabel
{
    Q_OBJECT
public:
    // direction 1 to 6 clockwise from straight up; 0 is the aimed point.
    explicit ScatterMark(int direction, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const;

    // Red and described as marked, or black and plain.
    void setMarked(bool marked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int direction;
};
