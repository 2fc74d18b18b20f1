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
// lines when the control is narrower than its text, so that no word is cut;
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

    // The measures are kept for the program run in wrappingbuttons.cpp,
    // so layouts may ask as often as they like.
    QSize sizeHint() const override { return isPush ? Button::sizeHint() : wrapping::sizeHint(this); }
    QSize minimumSizeHint() const override
    {
        return isPush ? Button::minimumSizeHint() : wrapping::minimumSizeHint(this);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return wrapping::heightForWidth(this, width); }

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
};

using WrappingRadioButton = WrappingButton<QRadioButton>;
using WrappingCheckBox = WrappingButton<QCheckBox>;
using WrappingPushButton = WrappingButton<QPushButton>;
