// The GNOME harness itself: what later tests rely on before any program runs in it.
#include "GnomeSession.h"

#include "../NeedInstalled.h"
#include "../Platforms.h"
#include "TestFiles.h"

using namespace torvik::test;

namespace {

constexpr const char* kProbe = "torvik-test-probe@torvik.github.io";

class GnomeHarness : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            NeedInstalled(GnomeSession::Available(), GnomeSession::kNeeds, "TORVIK_REQUIRE_GNOME"));
        if (IsSkipped()) {
            return;
        }
        gnome = std::make_unique<GnomeSession>(
            folder.str(), kScreenWidth, kScreenHeight, std::vector<std::string>{},
            std::vector<std::string>{std::string(TORVIK_TEST_DATA) + "/gnome-shell/" + kProbe});
        ASSERT_TRUE(gnome->Running()) << "GNOME Shell did not start:\n" << gnome->Log();
    }

    TempFolder folder;
    std::unique_ptr<GnomeSession> gnome;
};

TEST_F(GnomeHarness, AGivenExtensionRunsFromTheUsersFolderFromTheStart) {
    // 1 is ExtensionState.ENABLED; the path tells which copy the shell found.
    const std::optional<std::string> probe = gnome->Eval(
        std::string("(e => [e.state, e.path])(Main.extensionManager.lookup('") + kProbe + "'))");
    const std::string folder = gnome->DataHome() + "/gnome-shell/extensions/" + kProbe;
    EXPECT_EQ(probe.value_or("none"), "[1,\"" + folder + "\"]");
}

TEST_F(GnomeHarness, TheSessionStartsOutOfTheOverviewWithXwaylandAndThePointerHeld) {
    EXPECT_EQ(gnome->Eval("Main.overview.visible"), "false");
    EXPECT_EQ(gnome->Setting("org.gnome.desktop.interface", "enable-hot-corners"), "false");
    // The held remote desktop session gives the seat its pointer and keyboard.
    EXPECT_EQ(gnome->Eval("(Clutter => [Clutter.InputDeviceType.POINTER_DEVICE,"
                          " Clutter.InputDeviceType.KEYBOARD_DEVICE].map(type =>"
                          " Clutter.get_default_backend().get_default_seat().list_devices()"
                          ".some(device => device.get_device_type() === type)))"
                          "(imports.gi.Clutter)"),
              "[true,true]");
    // The shell's Xwayland takes X11 programs.
    const ProcessResult x11 = gnome->Run("/usr/bin/xdpyinfo", {});
    EXPECT_EQ(x11.exitCode, 0) << x11.err;
}

} // namespace
