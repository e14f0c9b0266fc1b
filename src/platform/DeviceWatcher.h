#pragma once

#include <memory>
#include <string>
#include <vector>

namespace torvik {

// A device appeared or went away. The path is the one the main window matches against the
// mouse's vendor and product IDs ("22D4"/"22d4" and "1316" after its first character).
struct DeviceEvent {
    enum class Kind { Arrival, Removal };
    Kind kind = Kind::Arrival;
    std::string path;
    bool operator==(const DeviceEvent&) const = default;
};

// Watches for devices coming and going without blocking: the owner polls FileDescriptor() for
// reading (a QSocketNotifier in the GUI, poll() elsewhere) and then calls Drain().
class DeviceWatcher {
public:
    virtual ~DeviceWatcher() = default;
    // -1 when the watcher could not be set up.
    virtual int FileDescriptor() const = 0;
    // Every event that has arrived so far; never blocks.
    virtual std::vector<DeviceEvent> Drain() = 0;
};

// True when the path names the mouse: the first "22D4", or failing that the first "22d4", and
// the first "1316" both lie after the path's first character.
bool DevicePathMatches(const std::string& path);

} // namespace torvik
