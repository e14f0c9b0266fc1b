/*
 * Turns udev monitor messages for hidraw nodes into arrival and removal events. The constructor
 * opens the monitor, filters it and makes its socket non-blocking; a failure on the way leaves
 * monitor_ null, which FileDescriptor reports as -1 and Drain as an empty list. Drain hands
 * DrainUevents a reader for the socket, and DeviceEventFromUevent decides which messages are kept.
 */
#include "platform/hidraw/UdevWatcher.h"

#include <fcntl.h>
#include <libudev.h>
#include <string_view>

namespace torvik {

std::optional<DeviceEvent> DeviceEventFromUevent(const char* action, const char* devpath) {
    if (action == nullptr || devpath == nullptr || *devpath == '\0') {
        return std::nullopt;
    }
    const std::string_view name(action);
    if (name == "add") {
        return DeviceEvent{DeviceEvent::Kind::Arrival, devpath};
    }
    if (name == "remove") {
        return DeviceEvent{DeviceEvent::Kind::Removal, devpath};
    }
    return std::nullopt;
}

std::vector<DeviceEvent> DrainUevents(const std::function<std::optional<Uevent>()>& next) {
    std::vector<DeviceEvent> events;
    // One wake-up may stand for several queued events (a replug is a remove and an add).
    while (const std::optional<Uevent> uevent = next()) {
        // A missing field goes in as null and is turned down there, so an unusable message is
        // skipped without ending the loop.
        if (auto event =
                DeviceEventFromUevent(uevent->action ? uevent->action->c_str() : nullptr,
                                      uevent->devpath ? uevent->devpath->c_str() : nullptr)) {
            events.push_back(std::move(*event));
        }
    }
    return events;
}

UdevWatcher::UdevWatcher() : udev_(udev_new()) {
    if (udev_ == nullptr) {
        return;
    }
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ == nullptr) {
        return;
    }
    // A null devtype matches every hidraw device. The filter is set before receiving starts, so it
    // holds from the first message on.
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        udev_monitor_unref(monitor_);
        monitor_ = nullptr;
        return;
    }
    // libudev documents its monitor socket as non-blocking already; make sure, since Drain()
    // reads until the socket is empty.
    const int fd = udev_monitor_get_fd(monitor_);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        udev_monitor_unref(monitor_);
        monitor_ = nullptr;
    }
}

UdevWatcher::~UdevWatcher() {
    // Both unref calls accept null, so this also serves an object whose constructor stopped early.
    udev_monitor_unref(monitor_);
    udev_unref(udev_);
}

int UdevWatcher::FileDescriptor() const {
    return monitor_ != nullptr ? udev_monitor_get_fd(monitor_) : -1;
}

std::vector<DeviceEvent> UdevWatcher::Drain() {
    if (monitor_ == nullptr) {
        return {};
    }
    return DrainUevents([this]() -> std::optional<Uevent> {
        udev_device* device = udev_monitor_receive_device(monitor_);
        if (device == nullptr) {
            // An empty result is what ends the loop in DrainUevents.
            return std::nullopt;
        }
        const auto field = [](const char* value) {
            return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        };
        // The strings belong to the device, so they are copied before the unref below can free
        // them.
        Uevent uevent{field(udev_device_get_action(device)),
                      field(udev_device_get_devpath(device))};
        udev_device_unref(device);
        return uevent;
    });
}

} // namespace torvik
