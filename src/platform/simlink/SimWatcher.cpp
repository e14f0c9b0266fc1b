/*
 * Follows a simulator's plug state over one watch connection and turns its messages into device
 * events. The constructor subscribes and learns the starting state; Drain then keeps plugged_
 * current, so that it knows whether a lost connection must be reported as a removal.
 */
#include "platform/simlink/SimWatcher.h"

#include <fcntl.h>
#include <unistd.h>

namespace torvik {

using namespace SimProtocol;

// connection_ is built from socketPath_, not from the moved-from parameter, so socketPath_ must
// stay declared first.
SimWatcher::SimWatcher(std::string socketPath)
    : socketPath_(std::move(socketPath)), connection_(socketPath_) {
    const std::optional<Message> reply = connection_.Request(MakeWatch(), MessageType::WatchReply);
    const std::optional<bool> plugged = reply ? ParseWatchReply(*reply) : std::nullopt;
    if (!plugged) {
        connection_.Close();
        return;
    }
    plugged_ = *plugged;
}

SimWatcher::~SimWatcher() {
    if (quietWriteEnd_ >= 0) {
        ::close(quietWriteEnd_);
    }
}

int SimWatcher::FileDescriptor() const {
    return connection_.FileDescriptor();
}

std::vector<DeviceEvent> SimWatcher::Drain() {
    std::vector<DeviceEvent> events;
    if (gone_ || !connection_.Connected()) {
        return events;
    }
    std::vector<Message> messages;
    bool open = connection_.ReceiveAvailable(messages);
    for (const Message& message : messages) {
        const std::optional<PlugEvent> event = ParseDeviceEvent(message);
        if (!event) {
            // An unreadable message counts as a lost connection; events before it are still
            // delivered.
            open = false;
            break;
        }
        plugged_ = event->arrival;
        events.push_back({event->arrival ? DeviceEvent::Kind::Arrival : DeviceEvent::Kind::Removal,
                          event->path});
    }
    if (!open) {
        // An arrival and the end of the connection in one batch give Arrival, then Removal.
        if (plugged_) {
            events.push_back({DeviceEvent::Kind::Removal, SimDevicePath(socketPath_)});
            plugged_ = false;
        }
        Quieten();
    }
    return events;
}

void SimWatcher::Quieten() {
    // Set before the pipe is tried, so Drain stays silent even when that fails.
    gone_ = true;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return; // the descriptor stays readable; Drain returns nothing more
    }
    // dup3 closes the socket and puts the pipe's read end under the same number in one step.
    ::dup3(pipeFds[0], connection_.FileDescriptor(), O_CLOEXEC);
    ::close(pipeFds[0]);
    quietWriteEnd_ = pipeFds[1];
}

} // namespace torvik
