// A second start of the program on a headless sway, natively and through Xwayland, while another
// program's window has the focus: with the activation token its launcher made, the running window
// comes forward; without one, it asks for attention.
#include "../SecondStart.h"

#include "TorvikOnSway.h"

namespace torvik::test {
namespace {

class SecondStart : public SecondStartCases<TorvikOnSway, SwaySession, SwayWindow> {
protected:
    const SwaySession& Desktop() const override { return *sway; }
    // What a launcher does: a token for the program's app id, handed over in its environment.
    std::string LaunchersToken() const override { return MadeToken(); }
    // As most desktops do with an activation no input of the user backs.
    void AttentionOnly() const override {
        const ProcessResult urgentOnly = sway->SwayCommand("focus_on_window_activation urgent");
        ASSERT_EQ(urgentOnly.exitCode, 0) << urgentOnly.out << urgentOnly.err;
    }
};

TEST_P(SecondStart, WithItsLaunchersTokenBringsTheRunningWindowForward) {
    ExpectTheTokenBringsItForward();
    SaveScreenshot();
}

TEST_P(SecondStart, WithoutATokenTheRunningWindowAsksForAttention) {
    ExpectAttentionWithoutAToken();
}

INSTANTIATE_TEST_SUITE_P(Platforms, SecondStart, testing::Values(kNative, kXwayland), PlatformName);

} // namespace
} // namespace torvik::test
