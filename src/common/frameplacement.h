#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

// The outer rectangle of a top-level window: its client area with the frame
// that the window manager draws around it, as far as the manager has told.
QRect OuterGeometry(const QWidget* window);

// Keeps a top-level window's outer rectangle where a rule puts it. A window
// manager tells the size of its frame only after the window is shown, some
// managers later still, and a manager may start after the program; so the
// window is placed when it is created, when it is shown and again each time
// the frame's margins change. Between those moments the window is left
// alone, so that the user may move it like any other.
class FramePlacement final : public QObject, public QAbstractNativeEventFilter
{
public:
    // Given the outer size that the window has at its present client size,
    // the rule answers where its outer rectangle belongs. The rule may also
    // change that size (the main window takes the whole screen).
    using Rule = std::function<QRect(QSize outerSize)>;

    // Places the window at once and follows its frame from then on; owned by
    // the window.
    FramePlacement(QWidget* placed, Rule placing);
    ~FramePlacement() override;

    FramePlacement(const FramePlacement&) = delete;
    FramePlacement& operator=(const FramePlacement&) = delete;

    // Places the window by the frame as it is known now.
    void place();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins frameMargins() const;
    void followFrame();

    QWidget* window;
    Rule rule;
    QMargins placedFor; // the frame that the last placement allowed for
    bool followPending = false;
};
