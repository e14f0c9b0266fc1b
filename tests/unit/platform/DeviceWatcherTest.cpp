#include "platform/DeviceWatcher.h"

#include <gtest/gtest.h>

using namespace torvik;

namespace {

TEST(DevicePathMatches, VendorAndProductAfterTheFirstCharacter) {
    struct Case {
        std::string path;
        bool matches;
    };
    const Case cases[] = {
        {R"(\\?\HID#VID_22D4&PID_1316&MI_01&Col02#7&1a2b)", true},
        {"/devices/pci0000:00/usb1/1-1/1-1:1.1/0003:22D4:1316.0005/hidraw/hidraw3", true},
        {"/devices/usb1/0003:22d4:1316.0001/hidraw/hidraw0", true},
        {"1316/22d4", false}, // the first "1316" is at the start
        {"x1316/22d4", true},
        {"22D4:1316", false}, // vendor at the start
        {"x22D4 22d4 1316", true},
        {"/dev/22d4-2", false}, // no product
        {"/devices/0003:046D:C52B.0001/hidraw/hidraw1", false},
        {"x22d4x1316", true},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DevicePathMatches(c.path), c.matches) << c.path;
    }
}

TEST(DevicePathMatches, UpperCaseVendorIsLookedForFirst) {
    // "22D4" is at the start, so the later "22d4" is never considered.
    EXPECT_FALSE(DevicePathMatches("22D4 x22d4 x1316"));
}

} // namespace
