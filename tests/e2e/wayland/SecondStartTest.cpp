// A second start of the program on a headless sway, natively and through Xwayland, while another
// program's window has the focus: with the activation token its launcher made, the running window
// comes forward; without one, it asks for attention.
#include "TorvikOnSway.h"

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOtherAppId = "org.example.Editor";

class SecondStart : public TorvikOnSway {
protected:
    // The program, then another window in front of it.
    void StartBehindAnother() {
        ASSERT_NO_FATAL_FAILURE(StartPolled());
        other = sway->Start(TORVIK_E2E_NAMED_WINDOW, {"--app-id", kOtherAppId, "--title",
                                                      kOtherAppId, "-platform", "wayland"});
        ASSERT_TRUE(WaitUntil([&] { return Shown(kOtherAppId).focused; }, 10s))
            << "the other window did not take the focus";
    }
    // Starts the program again with these environment entries; it must end at once.
    void StartAgain(const std::vector<std::string>& environment) {
        std::vector<std::string> args = environment;
        args.push_back(TORVIK);
        const ProcessResult second = sway->Run("/usr/bin/env", args);
        EXPECT_EQ(second.exitCode, 0) << second.err;
    }
    // The running program's window as sway shows it now.
    SwayWindow Running() const { return Shown(GetParam().xwayland ? kTitle : kAppId); }
    SwayWindow Shown(const std::string& name) const {
        return sway->WaitForWindow(name, kShowWait).value_or(SwayWindow{});
    }

    std::unique_ptr<BackgroundProcess> other;
};

TEST_P(SecondStart, WithItsLaunchersTokenBringsTheRunningWindowForward) {
    ASSERT_NO_FATAL_FAILURE(StartBehindAnother());
    // What a launcher does: a token for the program's app id, handed over in its environment.
    const ProcessResult token = sway->Run(TORVIK_E2E_ACTIVATION_TOKEN, {kAppId});
    ASSERT_EQ(token.exitCode, 0) << token.err;
    const std::string value = token.out.substr(0, token.out.find('\n'));
    ASSERT_FALSE(value.empty());
    StartAgain({"XDG_ACTIVATION_TOKEN=" + value});

    EXPECT_TRUE(WaitUntil([&] { return Running().focused; }, kShowWait))
        << "the running window stays behind";
    SaveScreenshot();
    EXPECT_EQ(sway->Windows().size(), 2u) << "the second start opened a window";
}

TEST_P(SecondStart, WithoutATokenTheRunningWindowAsksForAttention) {
    ASSERT_NO_FATAL_FAILURE(StartBehindAnother());
    // As most desktops do with an activation no input of the user backs.
    const ProcessResult urgentOnly = sway->SwayCommand("focus_on_window_activation urgent");
    ASSERT_EQ(urgentOnly.exitCode, 0) << urgentOnly.out << urgentOnly.err;
    StartAgain({});

    EXPECT_TRUE(WaitUntil([&] { return Running().urgent; }, kShowWait))
        << "the running window does not ask for attention";
    EXPECT_TRUE(Shown(kOtherAppId).focused);
}

INSTANTIATE_TEST_SUITE_P(Platforms, SecondStart, testing::Values(kNative, kXwayland), PlatformName);

} // namespace
} // namespace torvik::test
