#include "common/frameplacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define OSTREL_HAVE_XCB 1
#endif

#include <utility>

QRect OuterGeometry(const QWidget* window)
{
    // The platform window knows the frame as soon as the manager has
    // published it; the widget's copy waits for the next move or resize.
    const QWindow* handle = window->windowHandle();
    return handle != nullptr ? handle->frameGeometry() : window->frameGeometry();
}

FramePlacement::FramePlacement(QWidget* placed, Rule placing)
    : QObject(placed)
    , window(placed)
    , rule(std::move(placing))
{
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    place();
}

FramePlacement::~FramePlacement()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

QMargins FramePlacement::frameMargins() const
{
    const QWindow* handle = window->windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

void FramePlacement::place()
{
    const QMargins frame = frameMargins();
    placedFor = frame;
    const QSize outerSize = window->size().grownBy(frame);
    const QRect client = rule(outerSize).marginsRemoved(frame);
    if (window->geometry() != client) {
        window->setGeometry(client);
    }
}

void FramePlacement::followFrame()
{
    followPending = false;
    // A maximised or minimised window has the manager's geometry, not ours.
    if (!window->isVisible() || window->windowState() != Qt::WindowNoState) {
        return;
    }
    if (frameMargins() != placedFor) {
        place();
    }
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window) {
        switch (event->type()) {
        case QEvent::Polish:
            // The first showing polishes the window after its platform
            // window exists and before its first layout: where the platform
            // knows the frame by then, the window is laid out once, at the
            // size it keeps, instead of at the whole screen and then again.
            place();
            break;
        case QEvent::Show:
            // Shown, the window has its platform window and, where the
            // platform draws the frame itself, its frame.
            if (!event->spontaneous()) {
                place();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (event->spontaneous()) {
                followFrame();
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool FramePlacement::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
#ifdef OSTREL_HAVE_XCB
    // Under X11 the manager publishes its frame as a property of the window,
    // and it may do so after every move and resize has arrived; the toolkit
    // reads the property only after this filter has seen it, hence the
    // check once the event has been handled.
    if (eventType != "xcb_generic_event_t" || followPending || window->internalWinId() == 0) {
        return false;
    }
    const auto* generic = static_cast<const xcb_generic_event_t*>(message);
    if ((generic->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    if (property->window != window->internalWinId()) {
        return false;
    }
    followPending = true;
    QMetaObject::invokeMethod(this, [this] { followFrame(); }, Qt::QueuedConnection);
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}
