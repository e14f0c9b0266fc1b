// Automatic profile switching in a real KWin, headless: the program (natively on Wayland, or
// through Xwayland) loads its script into KWin, windows of a Wayland and of an X11 program are
// activated the way a click activates them, and the simulator's trace shows the select of each
// one's profile.
#include "../NeedInstalled.h"
#include "../SwitchSelects.h"
#include "../TorvikFiles.h"
#include "../Watching.h"
#include "KWinForTorvik.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "TORVIK Software";
// The name the program loads its script under.
constexpr const char* kScriptName = "torvik-active-window";
// The X11 window's class as KWin keeps it, in lower case.
constexpr const char* kEditorInKWin = "editorx";
constexpr auto kShowWait = 10s;
// From the program's start to its script's first report, under load.
constexpr auto kScriptWait = 10s;

// The parameter is the program's Qt platform.
class SwitchingKWin : public testing::TestWithParam<const char*>, protected TorvikFiles {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(NeedInstalled(KWinSession::Available(), "kwin_wayland or qdbus",
                                              "TORVIK_REQUIRE_KWIN"));
        if (IsSkipped()) {
            return;
        }
        kwin = KWinForTorvik(*this);
        ASSERT_TRUE(kwin->Running()) << "KWin did not start:\n" << kwin->Log();
        for (const std::vector<std::string>& rule :
             {std::vector<std::string>{"add", kGame, "4"},
              {"add", kEditor, "2"},
              // Any other window would take profile 1: the program's own window must not.
              {"fallback", "1"}}) {
            std::vector<std::string> args{"switching"};
            args.insert(args.end(), rule.begin(), rule.end());
            const ProcessResult done = kwin->Run(TORVIKCTL, args);
            ASSERT_EQ(done.exitCode, 0) << done.out << done.err;
        }
        sim = kwin->Start(TORVIK_SIM,
                          {"--socket", socket, "--trace", trace, "--state", folder / "state.bin"});
        ASSERT_TRUE(WaitForPath(socket)) << "torvik-sim did not start";
        traceClock = std::make_unique<TraceClock>(trace);
        clients.push_back(kwin->Start(TORVIK_E2E_NAMED_WINDOW, {"--app-id", kGame, "--title", kGame,
                                                                "-platform", "wayland"}));
        clients.push_back(
            kwin->Start(TORVIK_E2E_NAMED_WINDOW, {"--class", kEditor, "-name", kEditorInKWin,
                                                  "--title", kEditor, "-platform", "xcb"}));
        for (const char* client : {kGame, kEditorInKWin}) {
            ASSERT_TRUE(kwin->WaitForWindow(client, kShowWait)) << client << " did not map";
        }
    }

    // The program, once its window shows and has polled the mouse, and its script runs in KWin:
    // the window named so, activated then, got the select of `slot` (when the script came later,
    // at the script's start). The index after the select's answer.
    std::size_t StartFollowing(const std::string& name, int slot) {
        const std::size_t from = traceClock->LineCount();
        StartTorvik();
        if (testing::Test::HasFatalFailure()) {
            return from;
        }
        EXPECT_TRUE(kwin->Activate(name).has_value()) << "KWin activated no " << name;
        const int select = traceClock->WaitForLine(from, {SelectOf(slot)}, kScriptWait);
        EXPECT_GE(select, 0) << "the program's script does not run in KWin:\n"
                             << Tail(trace, from) << Tail(torvikErrors, 0);
        const int answer =
            traceClock->WaitForLine(std::max(select, 0), {" get 0x60 cmd=0x04 "}, kSelectWait);
        EXPECT_GE(answer, 0) << Tail(trace, from);
        return static_cast<std::size_t>(std::max(answer, 0)) + 1;
    }

    void StartTorvik() {
        std::filesystem::remove(firstPaint);
        std::filesystem::remove(pointerRecord);
        torvik = kwin->Start("/usr/bin/env", {std::string("QT_QPA_PLATFORM=") + GetParam(), TORVIK},
                             torvikErrors);
        ASSERT_TRUE(WaitForPath(firstPaint, 15s)) << "no first paint:\n" << Tail(torvikErrors, 0);
        ASSERT_TRUE(kwin->WaitForWindow(kTitle, kShowWait)) << "the window did not map";
        ASSERT_TRUE(WaitUntil([&] { return !ReadLines(pointerRecord).empty(); }, 5s))
            << "the window never polled the mouse";
    }

    // Activates the window named so and waits for the select of `slot` from the trace line
    // `from` on; the index after it.
    std::size_t ActivateAndExpectSelect(const std::string& name, int slot, std::size_t from) {
        const auto activated = kwin->Activate(name);
        EXPECT_TRUE(activated.has_value()) << "KWin activated no " << name;
        if (!activated) {
            return from;
        }
        return ExpectSelectAfter(*traceClock, slot, from, *activated);
    }

    // The answer to the last select from line `from` on.
    void WaitForSelectAnswer(std::size_t from) {
        ASSERT_GE(traceClock->WaitForLine(from, {" get 0x60 cmd=0x04 ", "status=1"}, kSelectWait),
                  0)
            << Tail(trace, from);
    }

    std::unique_ptr<KWinSession> kwin;
    std::unique_ptr<BackgroundProcess> sim;
    std::unique_ptr<TraceClock> traceClock;
    std::vector<std::unique_ptr<BackgroundProcess>> clients;
    std::unique_ptr<BackgroundProcess> torvik;
};

TEST_P(SwitchingKWin, EachActivatedApplicationGetsItsProfileAndTheProgramsOwnWindowNone) {
    std::size_t from = StartFollowing(kGame, kGameSlot);
    ASSERT_FALSE(HasFailure());
    from = ActivateAndExpectSelect(kEditorInKWin, kEditorSlot, from);
    // The program's own window, held until the mouse answered the editor's select (1.5 s),
    // selects nothing, though the fallback would give another application profile 1. The next
    // select is the game's.
    ASSERT_TRUE(kwin->Activate(kTitle).has_value());
    ASSERT_NO_FATAL_FAILURE(WaitForSelectAnswer(from));
    ActivateAndExpectSelect(kGame, kGameSlot, from);
    EXPECT_EQ(SelectsFrom(*traceClock, from).size(), 1u) << Tail(trace, from);
}

TEST_P(SwitchingKWin, AStartAfterTheProgramWasKilledLoadsItsScriptAgain) {
    StartFollowing(kGame, kGameSlot);
    ASSERT_FALSE(HasFailure());
    torvik->Stop(SIGKILL);
    // The killed program could not unload its script: KWin holds it still.
    ASSERT_TRUE(kwin->ScriptLoaded(kScriptName));

    const std::size_t from = StartFollowing(kEditorInKWin, kEditorSlot);
    ASSERT_FALSE(HasFailure());
    ActivateAndExpectSelect(kGame, kGameSlot, from);
    EXPECT_TRUE(QtWarnings(torvikErrors).empty()) << Tail(torvikErrors, 0);
}

INSTANTIATE_TEST_SUITE_P(Platforms, SwitchingKWin, testing::Values("wayland", "xcb"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "xcb" ? "Xwayland" : "Native";
                         });

} // namespace
} // namespace torvik::test
