#pragma once

#include "platform/DeviceWatcher.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct udev;
struct udev_monitor;

namespace torvik {

// Hot-plug of hidraw nodes from a udev monitor. It listens to the "udev" source, whose events
// come after the rules have run, so a node that arrives already carries the access rights of
// the packaged rule when the main window opens it.
//
// An event's path is the node's sysfs devpath, for example
// "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1/0003:22D4:1316.0005/hidraw/hidraw3". The hid
// device's folder in it is named by hid-core with "%04X:%04X:%04X.%04X" (bus, vendor, product,
// sequence), upper-case hex, so DevicePathMatches finds "22D4" and "1316" in it.
class UdevWatcher : public DeviceWatcher {
public:
    UdevWatcher();
    ~UdevWatcher() override;
    UdevWatcher(const UdevWatcher&) = delete;
    UdevWatcher& operator=(const UdevWatcher&) = delete;

    int FileDescriptor() const override;
    std::vector<DeviceEvent> Drain() override;

private:
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
};

// The event for a uevent's action and devpath: "add" is an arrival, "remove" a removal; other
// actions ("change", "bind", ...) and missing fields give none.
std::optional<DeviceEvent> DeviceEventFromUevent(const char* action, const char* devpath);

// One message read from the monitor; either field may be missing.
struct Uevent {
    std::optional<std::string> action;
    std::optional<std::string> devpath;
};

// Reads messages with next until it has none left (the socket is empty) and keeps the arrivals
// and removals among them, in order.
std::vector<DeviceEvent> DrainUevents(const std::function<std::optional<Uevent>()>& next);

} // namespace torvik
