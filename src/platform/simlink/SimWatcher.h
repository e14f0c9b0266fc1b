#pragma once

#include "platform/DeviceWatcher.h"
#include "platform/simlink/SimConnection.h"

#include <memory>
#include <string>

namespace torvik {

// Plug and unplug of a torvik-sim's mouse, as the simulator announces them on a watch
// connection. Events carry SimDevicePath of the simulator's socket.
//
// When the simulator goes away, Drain reports the removal of a mouse that was plugged in, and
// the descriptor turns into one that never becomes readable: a closed socket would stay
// readable (end of file) and wake the owner's poll forever, and a closed descriptor's number
// could be reused under the owner's notifier. There is no reconnect.
class SimWatcher : public DeviceWatcher {
public:
    // Connects and subscribes; FileDescriptor() is -1 when no simulator answers.
    explicit SimWatcher(std::string socketPath);
    ~SimWatcher() override;
    SimWatcher(const SimWatcher&) = delete;
    SimWatcher& operator=(const SimWatcher&) = delete;

    int FileDescriptor() const override;
    std::vector<DeviceEvent> Drain() override;

private:
    void Quieten();

    std::string socketPath_;
    SimConnection connection_;
    bool plugged_ = false;
    bool gone_ = false;
    int quietWriteEnd_ = -1; // keeps the quiet pipe from reporting end of file
};

} // namespace torvik
