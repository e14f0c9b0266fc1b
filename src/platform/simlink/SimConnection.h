#pragma once

#include "sim/SimProtocol.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace torvik {

// One connection to torvik-sim's socket: requests with their replies, and the messages a watch
// connection is sent. Not thread-safe; its owner serialises the calls.
class SimConnection {
public:
    // Connects at once; Connected() tells whether a simulator answered.
    explicit SimConnection(const std::string& socketPath,
                           std::chrono::milliseconds replyTimeout = SimProtocol::kReplyTimeout);
    ~SimConnection();
    SimConnection(const SimConnection&) = delete;
    SimConnection& operator=(const SimConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // -1 when not connected.
    int FileDescriptor() const { return fd_; }
    // Why the connection failed or was lost, for messages; errno of a failed connect.
    const std::string& Error() const { return error_; }
    int ConnectErrno() const { return connectErrno_; }

    // Sends the request and waits for the reply of the given type. nullopt when the connection
    // is lost, the reply is late or of another type; the connection is then closed, since a
    // reply arriving later would be taken for the answer to the next request.
    std::optional<SimProtocol::Message> Request(const SimProtocol::Message& request,
                                                SimProtocol::MessageType replyType);

    // Appends the messages that have arrived, without blocking. False once the simulator has
    // closed the connection or sent garbage; the connection stays open for its owner to close.
    bool ReceiveAvailable(std::vector<SimProtocol::Message>& messages);

    void Close();

private:
    bool Lost(const std::string& reason);

    int fd_ = -1;
    std::chrono::milliseconds replyTimeout_;
    SimProtocol::FrameDecoder decoder_;
    std::string error_;
    int connectErrno_ = 0;
};

} // namespace torvik
