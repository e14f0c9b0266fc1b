#pragma once

// A second start of the program on a compositor of its own, natively and through Xwayland, while
// another program's window has the focus: with the activation token its launcher made, the
// running window comes forward; without one, it asks for attention. What the sway, GNOME and KWin
// tests share; each desktop says how its launchers get a token.
#include "Platforms.h"
#include "Process.h"
#include "Watching.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace torvik::test {

// Base: the desktop's fixture, which starts the program with StartPolled(); Session: its
// session; Window: what the session's WaitForWindow() gives, with `focused` and `urgent`.
template <typename Base, typename Session, typename Window> class SecondStartCases : public Base {
protected:
    static constexpr const char* kOtherAppId = "org.example.Editor";
    static constexpr std::chrono::milliseconds kForwardWait{10000};

    virtual const Session& Desktop() const = 0;
    // The token a launcher of this desktop hands the program it starts; empty when it made none.
    virtual std::string LaunchersToken() const = 0;
    // The user clicks into the other window, as when working in it.
    virtual void UseTheOther() const {}
    // What the desktop needs so that an activation no input of the user backs marks the window.
    virtual void AttentionOnly() const {}

    // A token the compositor made for the program's app id, asked for as a launcher does.
    std::string MadeToken() const {
        const ProcessResult token = Desktop().Run(TORVIK_E2E_ACTIVATION_TOKEN, {kAppId});
        EXPECT_EQ(token.exitCode, 0) << token.err;
        return token.out.substr(0, token.out.find('\n'));
    }

    // The running window comes forward with its launcher's token, and no window is added.
    void ExpectTheTokenBringsItForward() {
        ASSERT_NO_FATAL_FAILURE(StartBehindAnother());
        const std::string token = LaunchersToken();
        ASSERT_FALSE(token.empty()) << "the desktop made no token";
        const std::size_t windows = Desktop().Windows().size();
        StartAgain({"XDG_ACTIVATION_TOKEN=" + token});

        EXPECT_TRUE(WaitUntil([&] { return Running().focused; }, kForwardWait))
            << "the running window stays behind";
        EXPECT_EQ(Desktop().Windows().size(), windows) << "the second start opened a window";
    }

    // Without a token the running window asks for attention and the other keeps the focus.
    void ExpectAttentionWithoutAToken() {
        ASSERT_NO_FATAL_FAILURE(StartBehindAnother());
        ASSERT_NO_FATAL_FAILURE(AttentionOnly());
        StartAgain({});

        EXPECT_TRUE(WaitUntil([&] { return Running().urgent; }, kForwardWait))
            << "the running window does not ask for attention";
        EXPECT_TRUE(Shown(kOtherAppId).focused);
    }

    // The running program's window as the desktop shows it now.
    Window Running() const { return Shown(this->GetParam().xwayland ? kTitle : kAppId); }
    Window Shown(const std::string& name) const {
        return Desktop().WaitForWindow(name, kForwardWait).value_or(Window{});
    }

private:
    // The program, then another window in front of it.
    void StartBehindAnother() {
        ASSERT_NO_FATAL_FAILURE(this->StartPolled());
        other_ = Desktop().Start(TORVIK_E2E_NAMED_WINDOW, {"--app-id", kOtherAppId, "--title",
                                                           kOtherAppId, "-platform", "wayland"});
        ASSERT_TRUE(WaitUntil([&] { return Shown(kOtherAppId).focused; }, kForwardWait))
            << "the other window did not take the focus";
        ASSERT_FALSE(Running().focused);
        ASSERT_NO_FATAL_FAILURE(UseTheOther());
    }
    // Starts the program again with these environment entries; it must end at once.
    void StartAgain(const std::vector<std::string>& environment) {
        std::vector<std::string> args = environment;
        args.push_back(TORVIK);
        const ProcessResult second = Desktop().Run("/usr/bin/env", args);
        EXPECT_EQ(second.exitCode, 0) << second.err;
    }

    std::unique_ptr<BackgroundProcess> other_;
};

} // namespace torvik::test
