#include "common/frameplacement.h"

#include "common/x11connection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#ifdef OSTREL_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A title bar and borders as large as the usual desktops draw them, in
// logical pixels: room that a window keeps where it cannot know its frame.
// As much room below as above, for a compositor that centres a window by
// its borders alone and lets its title bar stand out above.
const QMargins usualFrame(8, 40, 8, 40);

QRect scaled(const QRect& logical, qreal scale)
{
    if (scale == 1) {
        return logical;
    }
    return {qRound(logical.x() * scale), qRound(logical.y() * scale), qRound(logical.width() * scale),
            qRound(logical.height() * scale)};
}

QMargins scaled(const QMargins& logical, qreal scale)
{
    return {qRound(logical.left() * scale), qRound(logical.top() * scale), qRound(logical.right() * scale),
            qRound(logical.bottom() * scale)};
}

#ifdef OSTREL_HAVE_XCB

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    return {reply, &std::free};
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property.
std::vector<std::uint32_t> values(xcb_connection_t* connection, xcb_window_t window, const char* property,
                                  xcb_atom_t type)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom(connection, property), type, 0, 1024), nullptr));
    if (reply == nullptr || reply->format != 32) {
        return {};
    }
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

// Whether a window manager runs: it names a check window on the root
// window, and the check window names itself.
bool managerRuns(xcb_connection_t* connection)
{
    const std::vector<std::uint32_t> check =
        values(connection, rootWindow(connection), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    return !check.empty() && values(connection, check.front(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW) == check;
}

// Where the toolkit's logical pixels are not the server's, the window is
// placed in the server's own pixels; then this is the connection to use.
xcb_connection_t* deviceConnection(const QWidget* window)
{
    if (window->devicePixelRatioF() == 1 || window->internalWinId() == 0) {
        return nullptr;
    }
    return x11Connection();
}

QRect deviceClientRect(xcb_connection_t* connection, xcb_window_t window)
{
    const auto geometry = owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const auto origin = owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, rootWindow(connection), 0, 0), nullptr));
    if (geometry == nullptr || origin == nullptr) {
        return {};
    }
    return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

// The toolkit tells the manager that the window is sized in steps of one
// logical pixel, which at 150 % it rounds to two device pixels, so that the
// manager grants only even sizes and an odd height comes out a pixel short.
// Sized in device pixels, the window takes steps of one.
void allowEveryDeviceSize(xcb_connection_t* connection, xcb_window_t window)
{
    constexpr std::uint32_t resizeIncrement = 1U << 6; // PResizeInc of ICCCM's WM_SIZE_HINTS
    std::vector<std::uint32_t> hints = values(connection, window, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS);
    if (hints.empty() || (hints.front() & resizeIncrement) == 0) {
        return;
    }
    hints.front() &= ~resizeIncrement;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, static_cast<std::uint32_t>(hints.size()), hints.data());
}

// The frame as the manager publishes it, left, right, top, bottom.
std::optional<QMargins> publishedFrame(xcb_connection_t* connection, xcb_window_t window)
{
    const std::vector<std::uint32_t> extents = values(connection, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (extents.size() != 4) {
        return std::nullopt;
    }
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                    static_cast<int>(extents[3]));
}

#endif

// The frame's margins in device pixels, as far as the manager has told:
// whether there is a frame, the toolkit knows; how large it is to the pixel,
// the manager's own account says.
QMargins deviceFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    const QMargins logical = handle != nullptr ? handle->frameMargins() : QMargins();
    if (logical.isNull()) {
        return {};
    }
#ifdef OSTREL_HAVE_XCB
    if (xcb_connection_t* connection = deviceConnection(window)) {
        if (const std::optional<QMargins> published =
                publishedFrame(connection, static_cast<xcb_window_t>(window->internalWinId()))) {
            return *published;
        }
    }
#endif
    return scaled(logical, window->devicePixelRatioF());
}

} // namespace

QRect screenGeometry(const QScreen* screen)
{
    const QRect logical = screen->geometry();
    const qreal scale = screen->devicePixelRatio();
#ifdef OSTREL_HAVE_XCB
    // With one screen the server's root window is the screen, to the pixel.
    if (scale != 1 && QGuiApplication::screens().size() == 1) {
        if (xcb_connection_t* connection = x11Connection()) {
            const xcb_screen_t* first = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
            return {0, 0, first->width_in_pixels, first->height_in_pixels};
        }
    }
#endif
    // The toolkit keeps a screen's corner where the server has it.
    return {logical.topLeft(), QSize(qRound(logical.width() * scale), qRound(logical.height() * scale))};
}

QRect deviceAvailableGeometry(const QRect& deviceScreen, const QRect& logicalScreen,
                              const QRect& logicalAvailable, qreal scale)
{
    const QRect available = logicalAvailable.intersected(logicalScreen);
    if (available.isEmpty()) {
        return deviceScreen;
    }
    const QMargins kept(available.left() - logicalScreen.left(), available.top() - logicalScreen.top(),
                        logicalScreen.right() - available.right(), logicalScreen.bottom() - available.bottom());
    return deviceScreen.marginsRemoved(scaled(kept, scale));
}

QRect availableScreenGeometry(const QScreen* screen)
{
    return deviceAvailableGeometry(screenGeometry(screen), screen->geometry(), screen->availableGeometry(),
                                   screen->devicePixelRatio());
}

QRect outerGeometry(const QWidget* window)
{
#ifdef OSTREL_HAVE_XCB
    if (xcb_connection_t* connection = deviceConnection(window)) {
        const QRect client = deviceClientRect(connection, static_cast<xcb_window_t>(window->internalWinId()));
        if (client.isValid()) {
            return client.marginsAdded(deviceFrame(window));
        }
    }
#endif
    // The platform window knows the frame as soon as the manager has
    // published it; the widget's copy waits for the next move or resize.
    const QWindow* handle = window->windowHandle();
    return scaled(handle != nullptr ? handle->frameGeometry() : window->frameGeometry(), window->devicePixelRatioF());
}

bool frameCanBeKnown()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return false;
    }
#ifdef OSTREL_HAVE_XCB
    if (xcb_connection_t* connection = x11Connection()) {
        if (!managerRuns(connection)) {
            return true; // no manager, no frame
        }
        const std::vector<std::uint32_t> supported =
            values(connection, rootWindow(connection), "_NET_SUPPORTED", XCB_ATOM_ATOM);
        const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
        return std::find(supported.begin(), supported.end(), extents) != supported.end();
    }
#endif
    return true;
}

FramePlacement::FramePlacement(QWidget* placed, Rule placing, UnknownFrame unknown)
    : QObject(placed)
    , window(placed)
    , rule(std::move(placing))
    , frameKnown(unknown == UnknownFrame::Ignore || frameCanBeKnown())
{
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    place();
    if (!frameKnown) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
}

FramePlacement::~FramePlacement()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

QMargins FramePlacement::frameMargins() const
{
    return deviceFrame(window);
}

void FramePlacement::place()
{
    // A maximised or minimised window has the manager's geometry, not ours.
    if (window->windowState() != Qt::WindowNoState) {
        return;
    }
    const qreal scale = window->devicePixelRatioF();
    const QMargins frame = frameMargins();
    placedFor = frame;
    const QMargins allowed = frameKnown ? frame : scaled(usualFrame, scale);
    const QSize clientSize(qRound(window->width() * scale), qRound(window->height() * scale));
    const QRect client = rule(clientSize.grownBy(allowed)).marginsRemoved(allowed);
#ifdef OSTREL_HAVE_XCB
    // The toolkit would round the rectangle to its logical pixels; the
    // server is asked for it in its own, as the toolkit itself asks.
    if (xcb_connection_t* connection = deviceConnection(window)) {
        const auto id = static_cast<xcb_window_t>(window->internalWinId());
        allowEveryDeviceSize(connection, id);
        const std::uint32_t geometry[] = {static_cast<std::uint32_t>(client.x()), static_cast<std::uint32_t>(client.y()),
                                          static_cast<std::uint32_t>(client.width()),
                                          static_cast<std::uint32_t>(client.height())};
        xcb_configure_window(connection, id,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                 | XCB_CONFIG_WINDOW_HEIGHT,
                             geometry);
        xcb_flush(connection);
        return;
    }
#endif
    const QRect logical = scale == 1 ? client
                                     : QRect(qRound(client.x() / scale), qRound(client.y() / scale),
                                             qRound(client.width() / scale), qRound(client.height() / scale));
    if (window->geometry() != logical) {
        window->setGeometry(logical);
    }
}

void FramePlacement::followFrame()
{
    followPending = false;
    if (!window->isVisible()) {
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
