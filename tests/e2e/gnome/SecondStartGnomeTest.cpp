// A second start of the program on a headless GNOME Shell, natively and through Xwayland, while
// the user works in another program's window: with the startup id the shell's own launching made
// for the program's desktop entry, the running window comes forward; without one, it asks for
// attention (mutter's "is ready").
#include "../SecondStart.h"
#include "TorvikOnGnome.h"

#include <filesystem>
#include <fstream>

namespace torvik::test {
namespace {

class SecondStartOnGnome : public SecondStartCases<TorvikOnGnome, GnomeSession, GnomeWindow> {
protected:
    const GnomeSession& Desktop() const override { return *gnome; }
    // The program's desktop entry as installed, but starting the program of this build: GLib
    // takes no entry whose program it cannot find.
    std::string LaunchersToken() const override {
        const std::filesystem::path applications =
            std::filesystem::path(gnome->DataHome()) / "applications";
        std::filesystem::create_directories(applications);
        const std::string entry = applications / (std::string(kAppId) + ".desktop");
        std::ifstream packaged(TORVIK_DESKTOP_ENTRY);
        std::ofstream installed(entry);
        for (std::string line; std::getline(packaged, line);) {
            installed << (line.starts_with("Exec=") ? std::string("Exec=") + TORVIK : line) << '\n';
        }
        installed.close();
        return gnome->LaunchToken(entry);
    }
    // mutter lets an X11 window that activates itself come forward unless the user did something
    // since that window's last input.
    void UseTheOther() const override {
        const GnomeWindow other = Shown(kOtherAppId);
        const ProcessResult click =
            gnome->Click(other.x + other.width / 2, other.y + other.height / 2);
        ASSERT_EQ(click.exitCode, 0) << "the remote desktop failed: " << click.err;
    }
};

TEST_P(SecondStartOnGnome, WithTheShellsTokenBringsTheRunningWindowForward) {
    ExpectTheTokenBringsItForward();
    SaveScreenshot();
}

INSTANTIATE_TEST_SUITE_P(Platforms, SecondStartOnGnome, testing::Values(kNative, kXwayland),
                         PlatformName);

// Through Xwayland mutter 43 neither brings the window forward nor marks it when it asks without
// a token: only the native window is checked.
using SecondStartOnGnomeNatively = SecondStartOnGnome;

TEST_P(SecondStartOnGnomeNatively, WithoutATokenTheRunningWindowAsksForAttention) {
    ExpectAttentionWithoutAToken();
}

INSTANTIATE_TEST_SUITE_P(Platforms, SecondStartOnGnomeNatively, testing::Values(kNative),
                         PlatformName);

} // namespace
} // namespace torvik::test
