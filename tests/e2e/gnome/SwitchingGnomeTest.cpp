// Automatic profile switching in a real GNOME Shell, headless: the program's extension runs in
// the shell from the user's folder, windows of a Wayland and of an X11 program get the focus
// through the shell, and the simulator's trace shows the select of each one's profile, with the
// program native and through Xwayland. Reports of anyone but the shell change nothing.
#include "../SwitchSelects.h"
#include "../Watching.h"
#include "../wayland/ScreenReading.h"
#include "TorvikOnGnome.h"
#include "app/MainWindowLayout.h"
#include "app/dialogs/SwitchingDialogLayout.h"

#include <filesystem>

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

// The X11 window's instance (its class is kEditor, its title too).
constexpr const char* kEditorInstance = "editorx";
// What a report from another program names, and its rule's slot (profile 5).
constexpr const char* kIntruder = "org.example.Intruder";
constexpr int kIntruderSlot = 4;
constexpr auto kShowWait = 10s;
// From the program's start to its watcher's first report, under load.
constexpr auto kWatcherWait = 10s;
// Sends a focus report the way the extension does, from a connection of its own.
constexpr const char* kFakeFocusReport = TORVIK_E2E_GNOME_HARNESS "/fake-focus-report.js";

class SwitchingGnome : public TorvikOnGnome {
protected:
    void SetUp() override {
        TorvikOnGnome::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        for (const std::vector<std::string>& rule : {std::vector<std::string>{"add", kGame, "4"},
                                                     {"add", kEditor, "2"},
                                                     {"add", kIntruder, "5"},
                                                     // Any other window would take profile 1:
                                                     // the program's own window must not.
                                                     {"fallback", "1"}}) {
            std::vector<std::string> args{"switching"};
            args.insert(args.end(), rule.begin(), rule.end());
            ASSERT_NO_FATAL_FAILURE(Torvikctl(args));
        }
        clients.push_back(gnome->Start(TORVIK_E2E_NAMED_WINDOW, {"--app-id", kGame, "--title",
                                                                 kGame, "-platform", "wayland"}));
        clients.push_back(
            gnome->Start(TORVIK_E2E_NAMED_WINDOW, {"--class", kEditor, "-name", kEditorInstance,
                                                   "--title", kEditor, "-platform", "xcb"}));
        for (const char* client : {kGame, kEditor}) {
            ASSERT_TRUE(gnome->WaitForWindow(client, kShowWait)) << client << " did not map";
        }
    }

    // The build's extension in the form GNOME 43 takes.
    std::vector<std::string> Extensions() const override { return {TORVIK_GNOME_EXTENSION}; }

    // torvikctl in the session; what it printed.
    std::string Torvikctl(const std::vector<std::string>& args) const {
        const ProcessResult done = gnome->Run(TORVIKCTL, args);
        EXPECT_EQ(done.exitCode, 0) << done.out << done.err;
        return done.out;
    }
    // The extension's state as `torvikctl switching gnome-extension status` tells it.
    std::string ExtensionState() const {
        const std::string out = Torvikctl({"switching", "gnome-extension", "status"});
        return out.substr(0, out.find('\n'));
    }
    // The program's own window, as the shell names it.
    static const char* OwnWindow() { return GetParam().xwayland ? kTitle : kAppId; }

    // The program, once it talked to the mouse, follows the focus: the window named so, given
    // the focus then, gets the select of `slot` (once the program's watcher is ready). The index
    // after the select's answer.
    std::size_t StartFollowing(const std::string& name, int slot) {
        StartPolled();
        if (HasFatalFailure()) {
            return 0;
        }
        traceClock = std::make_unique<TraceClock>(trace);
        const std::size_t from = traceClock->LineCount();
        EXPECT_TRUE(gnome->Activate(name).has_value()) << "the shell has no window " << name;
        const int select = traceClock->WaitForLine(from, {SelectOf(slot)}, kWatcherWait);
        EXPECT_GE(select, 0) << "the program does not follow the focus:\n"
                             << Tail(trace, from) << Tail(torvikErrors, 0);
        return WaitForSelectAnswer(std::max(select, 0));
    }

    // Gives the window named so the focus and waits for the select of `slot` from the trace line
    // `from` on; the index after it.
    std::size_t ActivateAndExpectSelect(const std::string& name, int slot, std::size_t from) {
        const auto activated = gnome->Activate(name);
        EXPECT_TRUE(activated.has_value()) << "the shell has no window " << name;
        return activated ? ExpectSelectAfter(*traceClock, slot, from, *activated) : from;
    }

    // The mouse's answer to the last select from line `from` on; the index after it.
    std::size_t WaitForSelectAnswer(std::size_t from) {
        const int answer =
            traceClock->WaitForLine(from, {" get 0x60 cmd=0x04 ", "status=1"}, kSelectWait);
        EXPECT_GE(answer, 0) << Tail(trace, from);
        return static_cast<std::size_t>(std::max(answer, 0)) + 1;
    }

    std::vector<std::unique_ptr<BackgroundProcess>> clients;
    std::unique_ptr<TraceClock> traceClock;
};

TEST_P(SwitchingGnome, EachFocusedApplicationGetsItsProfileAndTheProgramsOwnWindowNone) {
    EXPECT_EQ(ExtensionState(), "state: working");
    std::size_t from = StartFollowing(kGame, kGameSlot);
    ASSERT_FALSE(HasFailure());
    from = ActivateAndExpectSelect(kEditor, kEditorSlot, from);
    // The program's own window, in front until the mouse answered the editor's select (1.5 s),
    // selects nothing, though the fallback would give another application profile 1. The next
    // select is the game's.
    ASSERT_TRUE(gnome->Activate(OwnWindow()).has_value());
    WaitForSelectAnswer(from);
    ActivateAndExpectSelect(kGame, kGameSlot, from);
    EXPECT_EQ(SelectsFrom(*traceClock, from).size(), 1u) << Tail(trace, from);
}

// A report from another connection right after a real focus change would, if taken, win over it
// within the settle time; and a later real one shows whether anything came between.
TEST_P(SwitchingGnome, ReportsFromAnotherConnectionChangeNothing) {
    std::size_t from = StartFollowing(kEditor, kEditorSlot);
    ASSERT_FALSE(HasFailure());
    for (const bool takesShellName : {false, true}) {
        SCOPED_TRACE(takesShellName ? "from a program that took org.gnome.Shell"
                                    : "from another connection");
        const std::size_t first = from;
        const auto activated = gnome->Activate(kGame);
        ASSERT_TRUE(activated.has_value());
        std::vector<std::string> args{kFakeFocusReport};
        if (takesShellName) {
            args.emplace_back("--take-shell-name");
        }
        args.emplace_back(kIntruder);
        const ProcessResult fake = gnome->Run("/usr/bin/gjs", args);
        ASSERT_EQ(fake.out, "sent\n") << fake.err;
        from = WaitForSelectAnswer(ExpectSelectAfter(*traceClock, kGameSlot, from, *activated));
        from = WaitForSelectAnswer(ActivateAndExpectSelect(kEditor, kEditorSlot, from));
        const std::vector<std::string> selects = SelectsFrom(*traceClock, first);
        EXPECT_EQ(selects.size(), 2u) << Tail(trace, first);
        for (const std::string& select : selects) {
            EXPECT_FALSE(Contains(select, SelectOf(kIntruderSlot))) << select;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, SwitchingGnome, testing::Values(kNative, kXwayland),
                         PlatformName);

// A session whose user has not installed the extension.
class SwitchingGnomeWithoutExtension : public SwitchingGnome {
protected:
    std::vector<std::string> Extensions() const override { return {}; }
};

TEST_P(SwitchingGnomeWithoutExtension,
       SetUpWaitsForTheNextLoginAndMeanwhileX11ProgramsAreFollowed) {
    EXPECT_EQ(ExtensionState(), "state: not-installed");
    const std::string setup = Torvikctl({"switching", "gnome-extension", "install"});
    EXPECT_EQ(setup.substr(0, setup.find('\n')), "state: next-login");
    EXPECT_TRUE(Contains(setup, "log out and in again")) << setup;
    // The extension's folder is named by its uuid.
    const std::string uuid = std::filesystem::path(TORVIK_GNOME_EXTENSION).filename();
    EXPECT_TRUE(std::filesystem::is_regular_file(gnome->DataHome() + "/gnome-shell/extensions/" +
                                                 uuid + "/extension.js"));
    EXPECT_EQ(ExtensionState(), "state: next-login");
    // The shell runs no extension it found after it started; through Xwayland, X11 programs
    // are followed meanwhile.
    StartFollowing(kEditor, kEditorSlot);
}

// Only X11 programs can be followed without the extension, and only through Xwayland.
INSTANTIATE_TEST_SUITE_P(Platforms, SwitchingGnomeWithoutExtension, testing::Values(kXwayland),
                         PlatformName);

// The user's way: the first profile's menu, "Automatic Switching..." (its last row, reached by Up),
// and the dialog's "Set up GNOME", clicked in the shell. The dialog is drawn inside the window.
using SetUpGnomeInTheDialog = SwitchingGnomeWithoutExtension;
namespace at = switching_layout;

TEST_P(SetUpGnomeInTheDialog, AClickInstallsTheExtensionForTheNextLogin) {
    constexpr unsigned kUp = 0xff52;
    constexpr unsigned kReturn = 0xff0d;
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const auto changes = [&](const QRect& area) {
        const QImage before = Screen().copy(OnScreen(area));
        return [this, area, before] {
            return SharedPixels(Screen().copy(OnScreen(area)), before) < 0.9;
        };
    };
    // The menu opens below its button.
    const QRect& menuButton = kProfileMenuButtons[0].rect;
    const auto menuShown = changes(QRect(menuButton.left(), menuButton.bottom() + 1, 120, 40));
    ClickInWindow(menuButton);
    ASSERT_TRUE(WaitUntil(menuShown, kShowWait)) << "the profile menu did not open";
    const QPoint dialogAt((window.width - at::kSize.width()) / 2,
                          (window.height - at::kSize.height()) / 2);
    const QRect setUp = at::kSetUpGnome.rect.translated(dialogAt);
    const auto dialogShown = changes(setUp);
    for (const unsigned key : {kUp, kReturn}) {
        ASSERT_EQ(gnome->Keys({key}).exitCode, 0);
    }
    ASSERT_TRUE(WaitUntil(dialogShown, kShowWait)) << "the switching dialog did not open";
    ClickInWindow(setUp);
    const std::string uuid = std::filesystem::path(TORVIK_GNOME_EXTENSION).filename();
    const std::string installed =
        gnome->DataHome() + "/gnome-shell/extensions/" + uuid + "/extension.js";
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::is_regular_file(installed); }, kShowWait))
        << installed;
    EXPECT_TRUE(WaitUntil([&] { return ExtensionState() == "state: next-login"; }, kShowWait))
        << ExtensionState();
    SaveScreenshot();
}

// The button shows only where the program runs natively on GNOME's Wayland session.
INSTANTIATE_TEST_SUITE_P(Platforms, SetUpGnomeInTheDialog, testing::Values(kNative), PlatformName);

} // namespace
} // namespace torvik::test
