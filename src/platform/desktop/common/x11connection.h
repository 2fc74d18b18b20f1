#pragma once

// The X11 connection that the toolkit draws through, for the pieces of this
// layer that ask the X server and the window manager themselves; only where
// the layer is built with libxcb.

#ifdef OSTREL_HAVE_XCB
#include <xcb/xcb.h>

// The toolkit's connection when it draws on X11; nullptr on any other platform.
xcb_connection_t* x11Connection();
#endif
