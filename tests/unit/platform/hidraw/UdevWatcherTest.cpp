#include "platform/hidraw/UdevWatcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace torvik {
namespace {

TEST(DeviceEventFromUevent, AddAndRemoveOnly) {
    const char* mouse =
        "/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1/0003:22D4:1316.0005/hidraw/hidraw3";
    const char* foreign =
        "/devices/pci0000:00/0000:00:14.0/usb1/1-4/1-4:1.0/0003:046D:C52B.0002/hidraw/hidraw1";
    using enum DeviceEvent::Kind;
    struct Case {
        const char* action;
        const char* devpath;
        std::optional<DeviceEvent> event;
        bool mouse; // what the main window makes of the path
    };
    const Case cases[] = {
        {"add", mouse, DeviceEvent{Arrival, mouse}, true},
        {"remove", mouse, DeviceEvent{Removal, mouse}, true},
        {"add", foreign, DeviceEvent{Arrival, foreign}, false},
        {"change", mouse, std::nullopt, false},
        {"bind", mouse, std::nullopt, false},
        {nullptr, mouse, std::nullopt, false},
        {"add", nullptr, std::nullopt, false},
        {"add", "", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const std::string label =
            std::string(c.action ? c.action : "(null)") + " " + (c.devpath ? c.devpath : "(null)");
        const std::optional<DeviceEvent> event = DeviceEventFromUevent(c.action, c.devpath);
        EXPECT_EQ(event, c.event) << label;
        EXPECT_EQ(event && DevicePathMatches(event->path), c.mouse) << label;
    }
}

TEST(UdevWatcher, MonitorIsNonBlockingAndDrainReturns) {
    UdevWatcher watcher;
    const int fd = watcher.FileDescriptor();
    if (fd < 0) {
        GTEST_SKIP() << "no udev monitor here (netlink refused, as in some containers)";
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ASSERT_GE(flags, 0);
    EXPECT_NE(flags & O_NONBLOCK, 0);
    // Without udevd (a container) the monitor stays silent; on a desktop an event may be queued.
    for (const DeviceEvent& event : watcher.Drain()) {
        EXPECT_FALSE(event.path.empty());
    }
}

} // namespace
} // namespace torvik
