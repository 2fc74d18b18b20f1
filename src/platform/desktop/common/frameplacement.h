#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QRect>

#include <functional>

class QScreen;
class QWidget;

// Placing a top-level window with its frame. Positions here are in the
// screen's device pixels, as the window system counts them: at a scale of
// 150 % a logical pixel is a pixel and a half, and the frame that a window
// manager draws is a whole number of device pixels, so an outer rectangle
// worked out in logical pixels can miss the screen's edge by one.

// The screen's rectangle in device pixels.
QRect screenGeometry(const QScreen* screen);

// The part of the screen that windows may cover, in device pixels: the
// screen less the panels, docks and task bars that the desktop keeps free
// (on Windows the work area, the screen less the task bar). Without such a
// panel, as on an X server with no window manager or under one that keeps
// nothing free, it is the whole screen.
QRect availableScreenGeometry(const QScreen* screen);

// The same from the toolkit's logical rectangles of the screen and of its
// available part at the screen's scale, given the screen's rectangle in
// device pixels: each side keeps its distance from the screen's edge,
// scaled, so that a side without a panel lies on the screen's edge to the
// pixel, whatever the rounding of the logical sizes.
QRect deviceAvailableGeometry(const QRect& deviceScreen, const QRect& logicalScreen,
                              const QRect& logicalAvailable, qreal scale);

// The outer rectangle of a top-level window, in device pixels: its client
// area with the frame that the window manager draws around it, as far as
// the manager has told.
QRect outerGeometry(const QWidget* window);

// Whether the size of a window's frame can be known before the window is
// shown: so under X11, with no window manager or with one that publishes its
// frame (_NET_FRAME_EXTENTS). Not so on Wayland, where the compositor draws
// the title bar and places the window, nor under X11 with a manager that
// decorates without telling, such as a Wayland compositor's for Xwayland.
bool frameCanBeKnown();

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
    // the rule answers where its outer rectangle belongs, both in device
    // pixels. The rule may also change that size (the main window takes the
    // whole screen).
    using Rule = std::function<QRect(QSize outerSize)>;

    // What a window does where its frame cannot be known.
    enum class UnknownFrame {
        // It is placed as if it had none; the compositor adds its own.
        Ignore,
        // It asks to be maximized, which a compositor that can fits to the
        // screen with its frame; its normal size leaves room for a title bar
        // and borders as large as desktops draw them, for one that cannot.
        Maximize,
    };

    // Places the window at once and follows its frame from then on; owned by
    // the window.
    FramePlacement(QWidget* placed, Rule placing, UnknownFrame unknown = UnknownFrame::Ignore);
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
    bool frameKnown = true;
    QMargins placedFor; // the frame that the last placement allowed for
    bool followPending = false;
};
