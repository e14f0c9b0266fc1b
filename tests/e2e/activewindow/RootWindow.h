/*
 * Opens its own X connection, looks up the first screen's root and two property atoms once, then
 * turns each setter call into a full replacement of one root property, which clients watching the
 * root are notified of.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace torvik::test {

// The root window's EWMH properties, set by a test as a window manager sets them.
class RootWindow {
public:
    explicit RootWindow(const std::string& display) {
        x_ = xcb_connect(display.c_str(), nullptr);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        activeWindow_ = Atom("_NET_ACTIVE_WINDOW");
        clientList_ = Atom("_NET_CLIENT_LIST");
    }
    ~RootWindow() { xcb_disconnect(x_); }
    RootWindow(const RootWindow&) = delete;
    RootWindow& operator=(const RootWindow&) = delete;

    // XCB_NONE is stored as a single zero entry; the property stays in place.
    void SetActive(uint32_t window) { Set(activeWindow_, {window}); }
    void SetClients(const std::vector<uint32_t>& windows) { Set(clientList_, windows); }

private:
    xcb_atom_t Atom(const char* name) {
        // The 0 asks the server to create the atom if no client has named it yet.
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
        // xcb hands the reply to the caller to free; null is fine here.
        std::free(reply);
        return atom;
    }
    void Set(xcb_atom_t property, const std::vector<uint32_t>& windows) {
        // With format 32 the length counts ids, not bytes: three windows give 3.
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, root_, property, XCB_ATOM_WINDOW, 32,
                            windows.size(), windows.data());
        // Requests wait in xcb's buffer, so without this a test could wait for a report on a
        // change the server never got.
        xcb_flush(x_);
    }

    xcb_connection_t* x_;
    xcb_window_t root_;
    xcb_atom_t activeWindow_;
    xcb_atom_t clientList_;
};

} // namespace torvik::test
