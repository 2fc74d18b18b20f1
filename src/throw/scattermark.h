#pragma once

#include <QLabel>

// One mark of the scatter display: an arrow pointing away from the aimed
// point, or the point itself. The old tool drew them as symbol-font glyphs;
// they are painted here, so they look the same on every machine. The mark
// takes the label's text colour, so turning a mark red is a palette change.
class ScatterMark final : public QLabel
{
    Q_OBJECT
public:
    // direction 1 to 6 clockwise from straight up; 0 is the aimed point.
    explicit ScatterMark(int direction, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int direction;
};
