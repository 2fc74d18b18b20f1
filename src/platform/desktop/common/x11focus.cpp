/*
 * Ties the X server's keyboard focus to the program's QWindows in both directions. Incoming, an
 * application-wide native event filter matches the X window id of a focus event against the
 * top-level windows and hands the match to the callback. Outgoing, a focus request goes straight
 * to the server over the toolkit's own connection.
 */
#include "common/x11focus.h"

#include "common/x11connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#ifdef OSTREL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

#ifdef OSTREL_HAVE_XCB

// Passes every FocusIn of a top-level window on, and lets the toolkit have it too.
class FocusInWatch final : public QAbstractNativeEventFilter
{
public:
    explicit FocusInWatch(std::function<void(QWindow*)> callback)
        : focused(std::move(callback))
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* generic = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, so 0x89 counts as FocusIn (9) too.
        if ((generic->response_type & ~0x80) != XCB_FOCUS_IN) {
            return false;
        }
        const auto* focusIn = static_cast<const xcb_focus_in_event_t*>(message);
        // A keyboard grab's start and end move no focus.
        if (focusIn->mode == XCB_NOTIFY_MODE_GRAB || focusIn->mode == XCB_NOTIFY_MODE_UNGRAB) {
            return false;
        }
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            // handle() is tested first because winId() would create a native window for one that
            // has none yet.
            if (window->handle() != nullptr && window->winId() == focusIn->event) {
                focused(window);
                break;
            }
        }
        return false;
    }

private:
    std::function<void(QWindow*)> focused;
};

#endif

} // namespace

// The static watch is built once, so a second call keeps the first callback.
void watchX11FocusIn(std::function<void(QWindow*)> focused)
{
#ifdef OSTREL_HAVE_XCB
    if (x11Connection() != nullptr) {
        // Lives as long as the application, which keeps no ownership of its filters.
        static FocusInWatch watch(std::move(focused));
        QCoreApplication::instance()->installNativeEventFilter(&watch);
    }
#else
    Q_UNUSED(focused);
#endif
}

void setX11InputFocus(const QWindow* window)
{
#ifdef OSTREL_HAVE_XCB
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || window == nullptr || window->handle() == nullptr) {
        return;
    }
    // Should the window become unviewable, the server reverts the focus to its parent.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()),
                        XCB_CURRENT_TIME);
    // xcb only queues the request; without the flush it could wait in the output buffer.
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}
