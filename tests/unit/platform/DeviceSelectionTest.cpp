/*
 * Checks how the text that names a device is parsed and where that text is taken from. Parse turns
 * it into a kind with a socket path or a node, or gives no value; Choose applies the order option,
 * environment variable, default.
 */
#include "platform/DeviceSelection.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

TEST(DeviceSelection, ParsesHidrawNodesAndSimulatorPaths) {
    struct Case {
        std::string text;
        bool valid;
        DeviceSelection::Kind kind;
        std::string socket;
        std::string node = "";
    };
    const Case cases[] = {
        {"hidraw", true, DeviceSelection::Kind::Hidraw, ""},
        {"hidraw:/dev/hidraw3", true, DeviceSelection::Kind::Hidraw, "", "/dev/hidraw3"},
        {"hidraw:", false, {}, ""},
        {"sim:/run/user/1000/torvik-sim.sock", true, DeviceSelection::Kind::Simulator,
         "/run/user/1000/torvik-sim.sock"},
        {"sim:relative.sock", true, DeviceSelection::Kind::Simulator, "relative.sock"},
        {"sim:", false, {}, ""},
        {"HIDRAW", false, {}, ""},
        {"", false, {}, ""},
        {"usb", false, {}, ""},
    };
    for (const Case& c : cases) {
        const std::optional<DeviceSelection> selection = DeviceSelection::Parse(c.text);
        // Stops at a wrong verdict. For refused texts the kind and paths in the table are fillers
        // and are not compared.
        ASSERT_EQ(selection.has_value(), c.valid) << c.text;
        if (selection) {
            EXPECT_EQ(selection->kind, c.kind) << c.text;
            EXPECT_EQ(selection->socketPath, c.socket) << c.text;
            EXPECT_EQ(selection->node, c.node) << c.text;
        }
    }
}

TEST(DeviceSelection, OptionBeatsEnvironmentWhichBeatsHidraw) {
    ::setenv("TORVIK_DEVICE", "sim:/env.sock", 1);
    EXPECT_EQ(DeviceSelection::Choose("sim:/option.sock")->socketPath, "/option.sock");
    EXPECT_EQ(DeviceSelection::Choose(std::nullopt)->socketPath, "/env.sock");
    // A bad option is an error of its own: Choose does not fall back to the environment, which
    // holds a valid value here.
    EXPECT_FALSE(DeviceSelection::Choose("bogus").has_value());
    ::setenv("TORVIK_DEVICE", "", 1);
    // An empty variable counts as unset, although an empty text given to Parse is refused.
    EXPECT_EQ(DeviceSelection::Choose(std::nullopt)->kind, DeviceSelection::Kind::Hidraw);
    ::unsetenv("TORVIK_DEVICE");
    EXPECT_EQ(DeviceSelection::Choose(std::nullopt)->kind, DeviceSelection::Kind::Hidraw);
}

} // namespace
