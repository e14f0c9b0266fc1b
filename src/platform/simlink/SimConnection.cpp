#include "platform/simlink/SimConnection.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace torvik {

using namespace SimProtocol;

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

SimConnection::SimConnection(const std::string& socketPath, std::chrono::milliseconds replyTimeout)
    : replyTimeout_(replyTimeout) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) {
        connectErrno_ = ENAMETOOLONG;
        error_ = "socket path too long: " + socketPath;
        return;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0 ||
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        connectErrno_ = errno;
        error_ = "no simulator at " + socketPath + ": " + std::strerror(connectErrno_);
        Close();
    }
}

SimConnection::~SimConnection() {
    Close();
}

void SimConnection::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool SimConnection::Lost(const std::string& reason) {
    error_ = reason;
    Close();
    return false;
}

std::optional<Message> SimConnection::Request(const Message& request, MessageType replyType) {
    if (fd_ < 0) {
        return std::nullopt;
    }
    if (!SendAll(fd_, EncodeFrame(request))) {
        Lost("the simulator has gone away");
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + replyTimeout_;
    std::array<std::uint8_t, kReadChunk> chunk;
    Message reply;
    for (;;) {
        switch (decoder_.Next(reply)) {
        case FrameDecoder::Status::Frame:
            if (reply.type != replyType) {
                Lost("the simulator sent an unexpected message");
                return std::nullopt;
            }
            return reply;
        case FrameDecoder::Status::Invalid:
            Lost("the simulator sent garbage");
            return std::nullopt;
        case FrameDecoder::Status::NeedMore:
            break;
        }
        // Rounded up: poll's milliseconds must not end the wait before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd_, POLLIN, 0};
        const int ready =
            left.count() > 0 ? ::poll(&readable, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            Lost("the simulator did not answer");
            return std::nullopt;
        }
        const ssize_t received = ::recv(fd_, chunk.data(), chunk.size(), 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received <= 0) {
            Lost("the simulator has gone away");
            return std::nullopt;
        }
        decoder_.Feed({chunk.data(), static_cast<std::size_t>(received)});
    }
}

bool SimConnection::ReceiveAvailable(std::vector<Message>& messages) {
    if (fd_ < 0) {
        return false;
    }
    // Decoding after every chunk keeps the buffer at one chunk and one partial frame; the first
    // pass hands out what an earlier Request read beyond its reply.
    const auto decode = [&] {
        Message message;
        FrameDecoder::Status status;
        while ((status = decoder_.Next(message)) == FrameDecoder::Status::Frame) {
            messages.push_back(std::move(message));
        }
        return status != FrameDecoder::Status::Invalid;
    };
    std::array<std::uint8_t, kReadChunk> chunk;
    for (;;) {
        if (!decode()) {
            error_ = "the simulator sent garbage";
            return false;
        }
        const ssize_t received = ::recv(fd_, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        if (received <= 0) {
            error_ = "the simulator has gone away";
            return false;
        }
        decoder_.Feed({chunk.data(), static_cast<std::size_t>(received)});
    }
}

} // namespace torvik
