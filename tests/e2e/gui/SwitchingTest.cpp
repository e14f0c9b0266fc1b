// Automatic profile switching in the real program on an X server: two other programs' windows
// are brought to the front the way a window manager does it (_NET_ACTIVE_WINDOW on the root
// window), the rules are written with torvikctl, and the simulator's trace shows each select.
#include "../SwitchSelects.h"
#include "../activewindow/RootWindow.h"
#include "GuiFixture.h"

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

class SwitchingX11 : public TorvikGui {
protected:
    void Torvikctl(const std::vector<std::string>& args) {
        std::vector<std::string> all{"switching"};
        all.insert(all.end(), args.begin(), args.end());
        const ProcessResult done = x->Run(TORVIKCTL, all);
        ASSERT_EQ(done.exitCode, 0) << done.out << done.err;
    }
    uint32_t StartClient(const std::string& windowClass, const std::string& colour, int at) {
        clients.push_back(
            x->Start(TORVIK_E2E_NAMED_WINDOW,
                     {"--class", windowClass, "-name", windowClass, "--title", windowClass,
                      "--colour", colour, "--at", std::to_string(at) + ",40"}));
        const std::optional<WindowGeometry> shown =
            x->WaitForWindow("^" + windowClass + "$", 10s, "--classname");
        return shown ? static_cast<uint32_t>(std::stoul(shown->id)) : 0;
    }
    // Brings the window to the front and waits for the select of `slot` from the trace line
    // `from` on; the select must reach the mouse within kSwitchLatency.
    std::size_t ActivateAndExpectSelect(uint32_t window, int slot, std::size_t from) {
        root->SetActive(window);
        return ExpectSelectAfter(*traceClock, slot, from, std::chrono::steady_clock::now());
    }

    std::vector<std::unique_ptr<BackgroundProcess>> clients;
    std::unique_ptr<RootWindow> root;
    std::unique_ptr<TraceClock> traceClock;
};

TEST_F(SwitchingX11, TheMouseTakesTheBoundProfileOfTheWindowInFrontAndTheWindowFollows) {
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    // Written before the start, and (below) while the program runs.
    ASSERT_NO_FATAL_FAILURE(Torvikctl({"add", "AlphaGame", "3"}));
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    traceClock = std::make_unique<TraceClock>(trace);
    ASSERT_NO_FATAL_FAILURE(Torvikctl({"add", "BetaEdit", "5"}));
    // Any other window would take profile 1: the program's own window must not.
    ASSERT_NO_FATAL_FAILURE(Torvikctl({"fallback", "1"}));

    const uint32_t alpha = StartClient("AlphaGame", "steelblue", 860);
    const uint32_t beta = StartClient("BetaEdit", "darkorange", 860);
    ASSERT_NE(alpha, 0u);
    ASSERT_NE(beta, 0u);
    const uint32_t own = static_cast<uint32_t>(std::stoul(window.id));
    root = std::make_unique<RootWindow>(x->Display());
    root->SetClients({own, alpha, beta});

    std::size_t from = traceClock->LineCount();
    from = ActivateAndExpectSelect(alpha, 2, from);
    // The window shows profile 3: its desktop pointer settings are applied.
    ASSERT_TRUE(WaitUntil([&] { return Contains(PointerApplies().back(), " speed=6 "); }, 5s))
        << PointerApplies().back();
    SaveScreenshot("-profile3");
    ASSERT_GE(traceClock->WaitForLine(from, {" get 0x60 cmd=0x04 ", "status=1"}, kSelectWait), 0);

    // The game's window in front for a moment only (back to the editor's), then the program's
    // own window, held until the mouse answered the editor's select (1.5 s): neither selects
    // anything, though the fallback would give another application profile 1. The next select
    // is the game's, once it stays in front.
    const std::size_t quiet = ActivateAndExpectSelect(beta, 4, from);
    root->SetActive(alpha);
    root->SetActive(beta);
    root->SetActive(own);
    ASSERT_GE(traceClock->WaitForLine(quiet, {" get 0x60 cmd=0x04 ", "status=1"}, kSelectWait), 0);
    EXPECT_TRUE(WaitUntil([&] { return Contains(PointerApplies().back(), " speed=10 "); }, 5s))
        << PointerApplies().back();
    ActivateAndExpectSelect(alpha, 2, quiet);
    EXPECT_EQ(SelectsFrom(*traceClock, quiet).size(), 1u) << Tail(trace, quiet);
    EXPECT_TRUE(QtWarnings(torvikErrors).empty()) << Tail(torvikErrors, 0);
}

} // namespace
} // namespace torvik::test
