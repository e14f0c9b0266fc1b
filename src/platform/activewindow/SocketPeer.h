#pragma once

#include <optional>
#include <string>

namespace torvik {

// The process listening on the Unix socket at path, as the kernel tells a client that connects
// (SO_PEERCRED); nullopt when nobody listens there. Does not wait: the connection is made and
// closed at once.
std::optional<unsigned> SocketPeerProcess(const std::string& path);

// The session's Wayland socket: $WAYLAND_DISPLAY, under $XDG_RUNTIME_DIR unless absolute; empty
// when either is unset. It exists also when this program runs through Xwayland.
std::string WaylandSocketPath();

} // namespace torvik
