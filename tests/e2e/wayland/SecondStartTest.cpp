// A second start of the program on a headless sway, natively and through Xwayland: with the
// activation token its launcher made, the running window comes forward over another program's.
#include "TorvikOnSway.h"

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOtherAppId = "org.example.Editor";

using SecondStart = TorvikOnSway;

TEST_P(SecondStart, WithItsLaunchersTokenBringsTheRunningWindowForward) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const std::unique_ptr<BackgroundProcess> other =
        sway->Start(TORVIK_E2E_NAMED_WINDOW,
                    {"--app-id", kOtherAppId, "--title", kOtherAppId, "-platform", "wayland"});
    const auto focused = [&](const std::string& name) {
        const std::optional<SwayWindow> shown = sway->WaitForWindow(name, kShowWait);
        return shown.has_value() && shown->focused;
    };
    ASSERT_TRUE(WaitUntil([&] { return focused(kOtherAppId); }, 10s))
        << "the other window did not take the focus";

    // What a launcher does: a token for the program's app id, handed over in its environment.
    const ProcessResult token = sway->Run(TORVIK_E2E_ACTIVATION_TOKEN, {kAppId});
    ASSERT_EQ(token.exitCode, 0) << token.err;
    const std::string value = token.out.substr(0, token.out.find('\n'));
    ASSERT_FALSE(value.empty());
    const ProcessResult second =
        sway->Run("/usr/bin/env", {"XDG_ACTIVATION_TOKEN=" + value, TORVIK});
    EXPECT_EQ(second.exitCode, 0) << second.err;

    const std::string name = GetParam().xwayland ? kTitle : kAppId;
    EXPECT_TRUE(WaitUntil([&] { return focused(name); }, kShowWait))
        << "the running window stays behind";
    SaveScreenshot();
    EXPECT_EQ(sway->Windows().size(), 2u) << "the second start opened a window";
}

INSTANTIATE_TEST_SUITE_P(Platforms, SecondStart, testing::Values(kNative, kXwayland), PlatformName);

} // namespace
} // namespace torvik::test
