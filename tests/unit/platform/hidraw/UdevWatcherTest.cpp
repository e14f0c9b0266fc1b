/*
 * Checks how raw udev messages become arrival and removal events. DeviceEventFromUevent judges one
 * message, and DrainUevents calls a reader repeatedly until it reports nothing left, keeping just
 * the messages that make an event. Both run here on made-up input; the last test alone opens a
 * real udev monitor, and it skips where none can be had.
 */
#include "platform/hidraw/UdevWatcher.h"

#include <deque>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace torvik {
namespace {

// Filtering happens in two stages. The foreign receiver still yields an Arrival, and
// DevicePathMatches then turns it down by its path.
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
        // An absent event counts as no match, and the && keeps the empty optional from being
        // dereferenced.
        EXPECT_EQ(event && DevicePathMatches(event->path), c.mouse) << label;
    }
}

TEST(DrainUevents, ReadsEveryQueuedMessageAndKeepsArrivalsAndRemovals) {
    const std::string mouse = "/devices/usb1/1-2/1-2:1.1/0003:22D4:1316.0005/hidraw/hidraw3";
    const std::string other = "/devices/usb1/1-4/1-4:1.0/0003:046D:C52B.0002/hidraw/hidraw1";
    // One wake-up after a replug, with what else the socket may hold around it.
    std::deque<Uevent> queued = {{"remove", mouse},     {"change", other}, {std::nullopt, mouse},
                                 {"add", std::nullopt}, {"add", mouse},    {"bind", mouse}};
    int reads = 0;
    // The lambda takes the place of the socket: an empty optional means nothing is queued, whereas
    // a Uevent with an empty field is a message to skip. The third and fourth messages are of that
    // kind and must not end the loop, or the later add would be lost.
    const std::vector<DeviceEvent> events = DrainUevents([&]() -> std::optional<Uevent> {
        ++reads;
        if (queued.empty()) {
            return std::nullopt;
        }
        Uevent next = queued.front();
        queued.pop_front();
        return next;
    });
    using enum DeviceEvent::Kind;
    EXPECT_EQ(events, (std::vector<DeviceEvent>{{Removal, mouse}, {Arrival, mouse}}));
    // Six queued messages and the one read that finds the queue empty make seven.
    EXPECT_EQ(reads, 7) << "reads until the socket is empty, and no further";
}

TEST(UdevWatcher, MonitorIsNonBlocking) {
    UdevWatcher watcher;
    const int fd = watcher.FileDescriptor();
    if (fd < 0) {
        GTEST_SKIP() << "no udev monitor here (netlink refused, as in some containers)";
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ASSERT_GE(flags, 0);
    // Drain() reads until nothing is left, so on a blocking descriptor its last read would wait
    // for the next device event.
    EXPECT_NE(flags & O_NONBLOCK, 0);
    // Returns with the socket empty: a blocking read would hang here without udevd.
    watcher.Drain();
}

} // namespace
} // namespace torvik
