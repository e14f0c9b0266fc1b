#include "platform/services/X11StartupNotification.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace torvik {

namespace {

// A client message carries 20 bytes of a startup message; the first piece has its own type.
constexpr std::size_t kPieceBytes = 20;

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// The startup message that ends a launch: its id quoted, with quotes and backslashes escaped.
QByteArray RemoveMessage(const QByteArray& startupId) {
    QByteArray quoted;
    for (const char c : startupId) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return "remove: ID=\"" + quoted + '"';
}

// Broadcasts a startup message to the root window's listeners (the launchers), ended by its
// zero byte, in pieces; `window` is the sender's own window.
void Broadcast(xcb_connection_t* x, xcb_window_t root, xcb_window_t window,
               const QByteArray& message) {
    const xcb_atom_t begin = Atom(x, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(x, "_NET_STARTUP_INFO");
    const std::size_t length = static_cast<std::size_t>(message.size()) + 1;
    for (std::size_t sent = 0; sent < length; sent += kPieceBytes) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + sent,
                    std::min(kPieceBytes, length - sent));
        xcb_send_event(x, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

} // namespace

bool TakeOverX11Startup(QWidget& window, const QByteArray& startupId) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* qtX11 = application != nullptr
                      ? application->nativeInterface<QNativeInterface::QX11Application>()
                      : nullptr;
    xcb_connection_t* x = qtX11 != nullptr ? qtX11->connection() : nullptr;
    if (x == nullptr) {
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t utf8 = Atom(x, "UTF8_STRING");
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, Atom(x, "_NET_STARTUP_ID"), utf8, 8,
                        static_cast<std::uint32_t>(startupId.size()), startupId.constData());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(x, xcb_get_geometry(x, id), nullptr);
    if (geometry != nullptr) {
        Broadcast(x, geometry->root, id, RemoveMessage(startupId));
        std::free(geometry);
    }
    xcb_flush(x);
    return true;
}

} // namespace torvik
