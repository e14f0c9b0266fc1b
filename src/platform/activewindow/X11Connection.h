#pragma once

#include <xcb/xcb.h>

namespace torvik {

// A connection to the X display (null: $DISPLAY) and the root window of its default screen, whose
// number goes to screenNumber when one is given; null when it failed.
xcb_connection_t* ConnectToX11(const char* display, xcb_window_t& root,
                               int* screenNumber = nullptr);

} // namespace torvik
