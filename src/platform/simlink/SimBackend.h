#pragma once

#include "device/HidTransport.h"

#include <string>

namespace torvik {

// The mouse of a torvik-sim serving the socket. Each Open makes a new connection, so a
// transport opened before an unplug stays stale after the replug, as a hidraw node does.
class SimBackend : public DeviceBackend {
public:
    explicit SimBackend(std::string socketPath);

    // Opened with node SimDevicePath(socketPath) when the simulator's mouse is plugged in;
    // NotFound when it is unplugged or no simulator answers; PermissionDenied, with the socket
    // as node, when the socket refuses this user.
    OpenResult Open() override;

private:
    std::string socketPath_;
};

} // namespace torvik
