#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <type_traits>

class QAbstractButton;

namespace wrapping {
QSize sizeHint(const QAbstractButton* button);
QSize minimumSizeHint(const QAbstractButton* button);
int heightForWidth(const QAbstractButton* button, int width);
void paint(QAbstractButton* button);
void paintPushButton(QPushButton* button);
} // namespace wrapping

// Buttons, option buttons and check boxes whose caption wraps onto further
// lines when the control is narrower than its text, as the old tool's did;
// the caption itself stays exactly as given, and a click anywhere on the
// control counts.
template <class Button>
class WrappingButton final : public Button
{
public:
    explicit WrappingButton(const QString& text, QWidget* parent = nullptr)
        : Button(text, parent)
    {
        // Taller than one line when wrapped, so the height may not be fixed.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(true);
        this->setSizePolicy(policy);
    }

    QSize sizeHint() const override { return isPush ? Button::sizeHint() : measured().hint; }
    QSize minimumSizeHint() const override { return isPush ? Button::minimumSizeHint() : measured().minimum; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        Measures& m = measured();
        if (width != m.width) {
            m.width = width;
            m.height = wrapping::heightForWidth(this, width);
        }
        return m.height;
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        if constexpr (isPush) {
            wrapping::paintPushButton(this);
        } else {
            wrapping::paint(this);
        }
    }
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }

private:
    static constexpr bool isPush = std::is_base_of_v<QPushButton, Button>;

    // Layouts ask for the sizes many times per pass, and laying out the
    // caption is the dearest part of opening a window; the answers change
    // only with the caption and the font.
    struct Measures
    {
        QString text;
        QFont font;
        QSize hint;
        QSize minimum;
        int width = -1; // the last width asked for, and its height
        int height = 0;
    };

    Measures& measured() const
    {
        if (!valid || measures.text != this->text() || measures.font != this->font()) {
            valid = true;
            measures = Measures{this->text(), this->font(), wrapping::sizeHint(this),
                                wrapping::minimumSizeHint(this)};
        }
        return measures;
    }

    mutable Measures measures;
    mutable bool valid = false;
};

using WrappingRadioButton = WrappingButton<QRadioButton>;
using WrappingCheckBox = WrappingButton<QCheckBox>;
using WrappingPushButton = WrappingButton<QPushButton>;

// The rectangle that a wrapped caption needs within a control of the given
// width; the layout checks use it to see that every caption fits.
QRect WrappedCaptionRect(const QAbstractButton* button, int width);
