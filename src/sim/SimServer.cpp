/*
 * Serves one virtual mouse to its clients over a Unix stream socket from a single poll loop.
 * Listen has to succeed before Run, which blocks until Stop writes to the wake pipe or poll fails.
 * Bytes go from Receive through the client's decoder to Handle, which acts on the mouse; replies
 * leave through Send and Flush. AfterRequest compares the mouse with plugged_ and memory_ and
 * passes changes on to the watchers and the memory listener. A failing client is marked dead and
 * removed at the end of the round.
 */
#include "sim/SimServer.h"

#include "sim/SimControl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace torvik {

using namespace SimProtocol;

namespace {

// A client that does not read what it is sent (a watcher that stopped draining) is dropped
// before its backlog grows without end.
constexpr std::size_t kMaxPendingOutput = 1024 * 1024;
constexpr int kListenBacklog = 16;
// Created beside the socket path, then renamed onto it once it listens.
constexpr const char* kNewSuffix = ".new";

// False for an empty path or one that leaves no room for the terminating null. On Linux sun_path
// holds 108 bytes, so with the ".new" suffix the socket path can have 103.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Whether a server answers on the socket file at path.
bool Answers(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // A socket file whose server is gone refuses the connection. A live server sees this probe as
    // a client that leaves at once.
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

struct SimServer::Client {
    explicit Client(int socket, std::uint64_t unplugs) : fd(socket), unplugCount(unplugs) {}
    ~Client() { ::close(fd); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    int fd;
    std::uint64_t unplugCount; // the server's count when the client connected
    FrameDecoder decoder;
    std::vector<std::uint8_t> output;
    bool watching = false;
    // Marked rather than erased at once, because callers up the stack still hold references and
    // loop over clients_.
    bool dead = false;
};

SimServer::SimServer(VirtualMouse& mouse, std::string socketPath)
    : mouse_(mouse), socketPath_(std::move(socketPath)), readBuffer_(kMaxPayload) {
    if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
}

SimServer::~SimServer() {
    clients_.clear();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        // Another server may have renamed its own socket onto the path since, so the file goes
        // only if device and inode are those noted in Listen.
        struct stat info {};
        if (::stat(socketPath_.c_str(), &info) == 0 && info.st_dev == socketDevice_ &&
            info.st_ino == socketInode_) {
            ::unlink(socketPath_.c_str());
        }
    }
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

bool SimServer::Listen(std::string& error) {
    const std::string newPath = socketPath_ + kNewSuffix;
    sockaddr_un address{};
    sockaddr_un newAddress{};
    if (!MakeAddress(socketPath_, address) || !MakeAddress(newPath, newAddress)) {
        error = "socket path too long (at most " +
                std::to_string(sizeof address.sun_path - 1 - std::strlen(kNewSuffix)) +
                " bytes): " + socketPath_;
        return false;
    }
    struct stat info {};
    // lstat does not follow links, so a symlink counts as something other than a socket and is
    // left alone.
    if (::lstat(socketPath_.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            error = socketPath_ + " exists and is not a socket";
            return false;
        }
        if (Answers(address)) {
            error = "another torvik-sim already serves " + socketPath_;
            return false;
        }
    }
    // A ".new" file can only be left by a server that died while starting.
    ::unlink(newPath.c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0) {
        error = Reason("cannot create a socket");
        return false;
    }
    // With the rename after listen, a client that finds the file at the final path can already
    // connect, and a stale socket is replaced in one step. The stat comes last to note the
    // identity of the file now there.
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&newAddress), sizeof newAddress) != 0 ||
        ::listen(listenFd_, kListenBacklog) != 0 ||
        ::rename(newPath.c_str(), socketPath_.c_str()) != 0 ||
        ::stat(socketPath_.c_str(), &info) != 0) {
        // Composed before the clean-up calls, which may change errno.
        error = Reason("cannot listen on " + socketPath_);
        ::unlink(newPath.c_str());
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    socketDevice_ = info.st_dev;
    socketInode_ = info.st_ino;
    return true;
}

void SimServer::Run() {
    // The baseline for AfterRequest, so the state at the start is not reported as a change.
    plugged_ = mouse_.Plugged();
    memory_ = mouse_.GetMemory();
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({wakeFds_[0], POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        for (const auto& client : clients_) {
            // An idle socket is nearly always writable, so asking for POLLOUT without pending
            // output would make poll return at once and the loop spin.
            const short events = client->output.empty() ? POLLIN : POLLIN | POLLOUT;
            fds.push_back({client->fd, events, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The byte stays in the pipe, so a Stop made before Run takes effect in the first round.
        if (fds[0].revents != 0) {
            return;
        }
        // Clients accepted now are polled from the next round on.
        const std::size_t polledClients = clients_.size();
        if (fds[1].revents & POLLIN) {
            Accept();
        }
        for (std::size_t i = 0; i < polledClients; ++i) {
            Client& client = *clients_[i];
            // Entries 0 and 1 are the pipe and the listener, so client i sits at i + 2.
            const short events = fds[i + 2].revents;
            if (!client.dead && (events & (POLLIN | POLLHUP | POLLERR))) {
                Receive(client);
            }
            if (!client.dead && (events & POLLOUT)) {
                Flush(client);
            }
        }
        std::erase_if(clients_, [](const auto& client) { return client->dead; });
    }
}

void SimServer::Stop() {
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t ignored = ::write(wakeFds_[1], &byte, 1);
}

void SimServer::SetMemoryListener(MemoryListener listener) {
    memoryListener_ = std::move(listener);
}

void SimServer::Accept() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            return; // EAGAIN once the queue is empty; anything else concerns that one client
        }
        clients_.push_back(std::make_unique<Client>(fd, unplugCount_));
    }
}

void SimServer::Receive(Client& client) {
    // One read a round lets a busy client share the loop with the others; what is left makes poll
    // report the socket again.
    const ssize_t received = ::recv(client.fd, readBuffer_.data(), readBuffer_.size(), 0);
    if (received < 0) {
        client.dead = errno != EAGAIN && errno != EINTR;
        return;
    }
    if (received == 0) {
        client.dead = true;
        return;
    }
    client.decoder.Feed({readBuffer_.data(), static_cast<std::size_t>(received)});
    Message message;
    while (!client.dead) {
        const FrameDecoder::Status status = client.decoder.Next(message);
        if (status == FrameDecoder::Status::NeedMore) {
            return;
        }
        if (status == FrameDecoder::Status::Invalid) {
            client.dead = true;
            return;
        }
        Handle(client, message);
    }
}

// The reply goes out after the request's consequences (events, the memory listener), so a
// client that has its reply can count on them: the state file is saved, the watchers are told.
void SimServer::Handle(Client& client, const Message& message) {
    // An unplug outdates the connections made before it. A client that connected at count 0 is
    // stale once an unplug makes it 1, and plugging in again leaves it at 1, so its transfers keep
    // failing with NoDevice until it reconnects. Control and Watch requests still work on a stale
    // connection.
    const bool stale = client.unplugCount != unplugCount_;
    TransportError error = TransportError::NoDevice;
    Message reply;
    switch (message.type) {
    case MessageType::SetFeature:
        if (!stale) {
            mouse_.SetFeature(message.body, error);
        }
        reply = MakeSetFeatureReply(error);
        break;
    case MessageType::GetFeature: {
        // Goes in as the request and comes back as the answer, so it has to be a copy of the const
        // body.
        std::vector<std::uint8_t> report = message.body;
        if (!stale) {
            mouse_.GetFeature(report, error);
        }
        reply = MakeGetFeatureReply(error, report);
        break;
    }
    case MessageType::Control: {
        const std::string text(message.body.begin(), message.body.end());
        std::string reason;
        const std::optional<SimControlCommand> command = ParseSimControl(SplitWords(text), reason);
        reply = MakeControlReply(command ? ControlReply{true, ApplySimControl(mouse_, *command)}
                                         : ControlReply{false, reason});
        break;
    }
    case MessageType::Watch:
        // Caught up first, so the events that follow the reply start from the state it names.
        AfterRequest();
        // Set after the catch-up, or this client could get an event ahead of its reply.
        client.watching = true;
        Send(client, MakeWatchReply(plugged_));
        return;
    default:
        // Replies and events only ever go the other way.
        client.dead = true;
        return;
    }
    AfterRequest();
    Send(client, reply);
}

void SimServer::Send(Client& client, const Message& message) {
    if (client.dead) {
        return;
    }
    const std::vector<std::uint8_t> frame = EncodeFrame(message);
    // Queued behind earlier bytes, so frames keep their order and a partly sent one is finished
    // first.
    client.output.insert(client.output.end(), frame.begin(), frame.end());
    if (client.output.size() > kMaxPendingOutput) {
        client.dead = true;
        return;
    }
    Flush(client);
}

void SimServer::Flush(Client& client) {
    std::size_t sent = 0;
    while (sent < client.output.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it
        // SIGPIPE would by default end the process.
        const ssize_t count = ::send(client.fd, client.output.data() + sent,
                                     client.output.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            // EAGAIN means the socket's buffer is full; the rest stays in output until Run sees
            // POLLOUT.
            client.dead = errno != EAGAIN;
            break;
        }
        sent += static_cast<std::size_t>(count);
    }
    client.output.erase(client.output.begin(),
                        client.output.begin() + static_cast<std::ptrdiff_t>(sent));
}

void SimServer::AfterRequest() {
    const bool plugged = mouse_.Plugged();
    if (plugged != plugged_) {
        plugged_ = plugged;
        if (!plugged) {
            ++unplugCount_;
        }
        const Message event = MakeDeviceEvent({plugged, SimDevicePath(socketPath_)});
        for (const auto& client : clients_) {
            if (client->watching) {
                Send(*client, event);
            }
        }
    }
    VirtualMouse::Memory memory = mouse_.GetMemory();
    if (memory != memory_) {
        memory_ = memory;
        if (memoryListener_) {
            // The listener runs inside the poll loop, so the clients wait while it works.
            memoryListener_(memory_);
        }
    }
}

} // namespace torvik
