/*
 * Looks the connection up afresh on each call, keeping no copy, and checks the platform name
 * first.
 */
#include "common/x11connection.h"

#ifdef OSTREL_HAVE_XCB
#include <QGuiApplication>

xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}
#endif
