/*
 * Asks the kernel which process listens on a Unix socket, and builds the session's Wayland socket
 * path from the environment; an empty path, as an unset variable gives, comes back from the socket
 * question as nullopt.
 */
#include "platform/activewindow/SocketPeer.h"

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace torvik {

std::optional<unsigned> SocketPeerProcess(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy below takes the ending zero too, so with Linux's 108-byte sun_path a path of 107
    // characters fits and one of 108 is refused.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Non-blocking: a listener with a full backlog refuses at once instead of holding us.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        return std::nullopt;
    }
    std::optional<unsigned> peer;
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
        credentials.pid > 0) {
        peer = static_cast<unsigned>(credentials.pid);
    }
    ::close(socket);
    return peer;
}

std::string WaylandSocketPath() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display == nullptr || *display == '\0') {
        return {};
    }
    if (*display == '/') {
        return display;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') {
        return {};
    }
    // With wayland-1 and /run/user/1000 this gives /run/user/1000/wayland-1.
    return std::string(runtime) + "/" + display;
}

} // namespace torvik
