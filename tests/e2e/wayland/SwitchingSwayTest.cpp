// Automatic profile switching on a wlroots compositor: two Wayland programs of different app ids
// are focused through swaymsg, and the simulator's trace shows the select of each one's profile.
#include "../DoctorReport.h"
#include "TorvikOnSway.h"

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

class SwitchingSway : public TorvikOnSway {
protected:
    void Run(const std::string& program, const std::vector<std::string>& args) {
        const ProcessResult done = sway->Run(program, args);
        ASSERT_EQ(done.exitCode, 0) << program << ": " << done.out << done.err;
    }
    // A native Wayland window (also where the program runs through Xwayland); sway gives a new
    // window the focus.
    void StartClient(const std::string& appId, const std::string& colour) {
        clients.push_back(
            sway->Start(TORVIK_E2E_NAMED_WINDOW, {"--app-id", appId, "--title", appId, "--colour",
                                                  colour, "-platform", "wayland"}));
        ASSERT_TRUE(sway->WaitForWindow(appId, 10s).has_value()) << appId << " did not map";
    }
    void Focus(const std::string& appId) {
        Run("/usr/bin/swaymsg", {"[app_id=" + appId + "] focus"});
    }
    // Waits for the select of `slot` and the mouse's answer; the index after the answer.
    std::size_t ExpectSelect(const std::string& appId, int slot, std::size_t from) {
        const int select = WaitForLine(
            trace, from, {" set 0x60 cmd=0x04 sub=0x00 slot=" + std::to_string(slot)}, 5s);
        EXPECT_GE(select, 0) << "no select of slot " << slot << " for " << appId << ":\n"
                             << Tail(trace, from);
        const int answer = WaitForLine(trace, std::max(select, 0), {" get 0x60 cmd=0x04 "}, 5s);
        EXPECT_GE(answer, 0) << Tail(trace, from);
        return static_cast<std::size_t>(std::max(answer, 0)) + 1;
    }

    std::vector<std::unique_ptr<BackgroundProcess>> clients;
};

TEST_P(SwitchingSway, EachFocusedApplicationGetsItsProfile) {
    ASSERT_NO_FATAL_FAILURE(Run(TORVIKCTL, {"switching", "add", "org.example.Game", "4"}));
    ASSERT_NO_FATAL_FAILURE(Run(TORVIKCTL, {"switching", "add", "org.example.Editor", "2"}));
    ASSERT_NO_FATAL_FAILURE(StartPolled());

    std::size_t from = ReadLines(trace).size();
    ASSERT_NO_FATAL_FAILURE(StartClient("org.example.Game", "steelblue"));
    from = ExpectSelect("org.example.Game", 3, from);
    ASSERT_NO_FATAL_FAILURE(StartClient("org.example.Editor", "darkorange"));
    from = ExpectSelect("org.example.Editor", 1, from);
    Focus("org.example.Game");
    from = ExpectSelect("org.example.Game", 3, from);
    SaveScreenshot();
    Focus("org.example.Editor");
    ExpectSelect("org.example.Editor", 1, from);
}

TEST_P(SwitchingSway, DoctorNamesTheCompositorsProtocol) {
    const ProcessResult result = sway->Run(TORVIKCTL, {"doctor", "--json"});
    std::map<std::string, DoctorCheck> checks = DoctorChecksByName(result.out);
    EXPECT_EQ(checks["front-window"].status, "ok") << result.out << result.err;
    EXPECT_EQ(checks["front-window"].detail, "the compositor's wlroots foreign-toplevel protocol");
}

INSTANTIATE_TEST_SUITE_P(Platforms, SwitchingSway, testing::Values(kNative, kXwayland),
                         PlatformName);

} // namespace
} // namespace torvik::test
