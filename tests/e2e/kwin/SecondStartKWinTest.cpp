// A second start of the program in a headless KWin, natively and through Xwayland, while another
// program's window is the active one: with the activation token a launcher of Plasma's made, the
// running window comes forward; without one, it asks for attention (a highlighted task).
#include "../NeedInstalled.h"
#include "../SecondStart.h"
#include "../TorvikFiles.h"
#include "KWinForTorvik.h"

#include <fstream>
#include <sys/stat.h>

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

// The program on its own KWin, talking to torvik-sim.
class TorvikOnKWin : public testing::TestWithParam<Platform>, protected TorvikFiles {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(NeedInstalled(KWinSession::Available(), "kwin_wayland or qdbus",
                                              "TORVIK_REQUIRE_KWIN"));
        if (IsSkipped()) {
            return;
        }
        for (const char* name : {"data", "data/applications"}) {
            ::mkdir((folder / name).c_str(), 0700);
        }
        // KWin gives a token for another program's window only to the launchers of Plasma
        // (its shell, KRunner): programs whose desktop entry asks for its window management.
        std::ofstream(folder / "data/applications/torvik-e2e-launcher.desktop")
            << "[Desktop Entry]\nType=Application\nName=Launcher\nExec="
            << TORVIK_E2E_ACTIVATION_TOKEN
            << "\nX-KDE-Wayland-Interfaces=org_kde_plasma_window_management\n";
        kwin = KWinForTorvik(*this);
        ASSERT_TRUE(kwin->Running()) << "KWin did not start:\n" << kwin->Log();
    }
    void TearDown() override {
        torvik.reset();
        sim.reset();
    }

    // The simulator, then the program once its window shows and has polled the mouse.
    void StartPolled() {
        sim = kwin->Start(TORVIK_SIM,
                          {"--socket", socket, "--trace", trace, "--state", folder / "state.bin"});
        ASSERT_TRUE(WaitForPath(socket)) << "torvik-sim did not start";
        torvik =
            kwin->Start("/usr/bin/env", {std::string("QT_QPA_PLATFORM=") + GetParam().qpa, TORVIK},
                        torvikErrors);
        ASSERT_TRUE(WaitForPath(firstPaint, 15s)) << "no first paint:\n" << Tail(torvikErrors, 0);
        ASSERT_TRUE(kwin->WaitForWindow(kTitle, 10s)) << "the window did not map";
        ASSERT_TRUE(WaitUntil([&] { return !ReadLines(pointerRecord).empty(); }, kPollWait))
            << "the window never polled the mouse";
    }

    std::unique_ptr<KWinSession> kwin;
    std::unique_ptr<BackgroundProcess> sim;
    std::unique_ptr<BackgroundProcess> torvik;
};

class SecondStartOnKWin : public SecondStartCases<TorvikOnKWin, KWinSession, KWinWindow> {
protected:
    const KWinSession& Desktop() const override { return *kwin; }
    // What Plasma's launchers do: a token for the program's app id, handed over in its
    // environment.
    std::string LaunchersToken() const override { return MadeToken(); }
};

TEST_P(SecondStartOnKWin, WithALaunchersTokenBringsTheRunningWindowForward) {
    ExpectTheTokenBringsItForward();
}

INSTANTIATE_TEST_SUITE_P(Platforms, SecondStartOnKWin, testing::Values(kNative, kXwayland),
                         PlatformName);

// Through Xwayland KWin lets an X11 window that activates itself take the focus from a Wayland
// one no input of the user went to (a virtual KWin has no input devices): only the native window
// is checked.
using SecondStartOnKWinNatively = SecondStartOnKWin;

TEST_P(SecondStartOnKWinNatively, WithoutATokenTheRunningWindowAsksForAttention) {
    ExpectAttentionWithoutAToken();
}

INSTANTIATE_TEST_SUITE_P(Platforms, SecondStartOnKWinNatively, testing::Values(kNative),
                         PlatformName);

} // namespace
} // namespace torvik::test
