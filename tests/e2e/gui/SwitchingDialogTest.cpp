// The automatic switching dialog of the real torvik: opened from the tray menu and from a profile's
// menu, edited with clicks and keys, each change read back with torvikctl.
#include "GuiFixture.h"
#include "app/dialogs/SwitchingDialogLayout.h"

#include <gtest/gtest.h>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;
namespace at = torvik::switching_layout;

namespace {

constexpr const char* kDialog = "^Automatic Switching$";
constexpr int kLargestTrayIcon = 64;
// "Rename" .. "Disable/Enable", then "Automatic Switching...".
constexpr int kProfileMenuRows = 6;
// "Leave the profile as it is", then the five profiles.
constexpr int kFallbackMenuRows = 6;

class TorvikSwitching : public TorvikGui {
protected:
    ProcessResult Switching(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"switching"};
        all.insert(all.end(), args.begin(), args.end());
        return x->Run(TORVIKCTL, all);
    }
    // Waits until `torvikctl switching list` shows the text; the last listing either way.
    std::string WaitForListing(const std::string& text) {
        std::string listing;
        WaitUntil(
            [&] {
                listing = Switching({"list"}).out;
                return Contains(listing, text);
            },
            5s);
        return listing;
    }
    // The tray icon's menu, "Automatic Switching...", and the dialog that shows.
    void OpenFromTray() {
        // The program's smallest window: the main window has the same class.
        std::optional<WindowGeometry> icon;
        WaitUntil(
            [&] {
                for (const std::string& id : x->VisibleWindows("^torvik$", "--classname")) {
                    const std::optional<WindowGeometry> shown = x->Geometry(id);
                    if (shown && shown->width <= kLargestTrayIcon) {
                        icon = shown;
                    }
                }
                return icon.has_value();
            },
            5s);
        ASSERT_TRUE(icon.has_value()) << "no icon in the tray";
        x->Click(icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
        const std::optional<WindowGeometry> menu = x->WaitForWindow(kMenu, 5s);
        ASSERT_TRUE(menu.has_value()) << "no tray menu";
        // "Config Mouse", "Minimize", "Automatic Switching...", "Exit".
        ClickMenuRow(*menu, 2, 4);
        const std::optional<WindowGeometry> opened = x->WaitForWindow(kDialog, 5s);
        ASSERT_TRUE(opened.has_value()) << "no dialog";
        dialog = *opened;
    }
    void ClickInDialog(const Rect& control) { ClickOnScreen(OnScreen(dialog, control)); }
    // Opens a drop-down of the dialog and chooses a row of its menu.
    void ChooseInDialog(const PlacedControl& combo, int row, int rowCount) {
        ClickInDialog(InWindow(combo));
        const std::optional<WindowGeometry> menu = x->WaitForWindow(kMenu, 5s);
        ASSERT_TRUE(menu.has_value()) << "the menu of " << combo.id << " did not open";
        ClickMenuRow(*menu, row, rowCount);
        ASSERT_TRUE(x->WaitUntilGone(kMenu, 5s));
    }
    // Rests on row (0-based) of the rules.
    void ClickRule(int row) {
        const Rect rules = InWindow(at::kRuleList);
        ClickInDialog({rules.x, rules.y + row * at::kRuleRowHeight, 200, at::kRuleRowHeight});
    }

    WindowGeometry dialog;
};

TEST_F(TorvikSwitching, TheTrayMenuOpensTheDialogWhoseEveryChangeIsSavedAtOnce) {
    ASSERT_EQ(Switching({"add", "steam", "2"}).exitCode, 0);
    ASSERT_EQ(Switching({"add", "mail", "1"}).exitCode, 0);
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTray());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ASSERT_NO_FATAL_FAILURE(OpenFromTray());
    EXPECT_EQ(dialog.width, at::kSize.width());
    EXPECT_EQ(dialog.height, at::kSize.height());
    SaveScreenshot("-opened");

    // Profile 3 chosen, the application typed and added with Enter.
    ASSERT_NO_FATAL_FAILURE(ChooseInDialog(at::kProfile, 2, 5));
    ClickInDialog(InWindow(at::kApplication));
    x->Xdotool({"windowfocus", "--sync", dialog.id, "type", "firefox"});
    x->Key(dialog.id, "Return");
    EXPECT_TRUE(Contains(WaitForListing("profile 3  firefox"), "profile 3  firefox"));

    // The first rule is steam's.
    ClickRule(0);
    ClickInDialog(InWindow(at::kRemove));
    std::string listing = WaitForListing("rules:\n  profile 1  mail\n  profile 3  firefox\n");
    EXPECT_FALSE(Contains(listing, "steam")) << listing;

    ASSERT_NO_FATAL_FAILURE(ChooseInDialog(at::kFallback, 4, kFallbackMenuRows));
    EXPECT_TRUE(Contains(WaitForListing("fallback: profile 4"), "fallback: profile 4"));

    ClickInDialog(InWindow(at::kSwitch));
    EXPECT_TRUE(Contains(WaitForListing("switching: off"), "switching: off"));
    SaveScreenshot();

    x->Key(dialog.id, "Escape");
    EXPECT_TRUE(x->WaitUntilGone(kDialog, 5s)) << "Escape closes the dialog";
    EXPECT_EQ(Switching({"list"}).out, "switching: off\nfallback: profile 4\nrules:\n"
                                       "  profile 1  mail\n  profile 3  firefox\n");
}

TEST_F(TorvikSwitching, AProfilesMenuOpensTheDialogBindingThatProfile) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    const std::optional<WindowGeometry> menu = OpenMenu(InWindow(kProfileMenuButtons[2]));
    ASSERT_TRUE(menu.has_value()) << "profile 3's menu did not open";
    ClickMenuRow(*menu, kProfileMenuRows - 1, kProfileMenuRows);
    const std::optional<WindowGeometry> opened = x->WaitForWindow(kDialog, 5s);
    ASSERT_TRUE(opened.has_value()) << "no dialog";
    dialog = *opened;
    ClickInDialog(InWindow(at::kApplication));
    x->Xdotool({"windowfocus", "--sync", dialog.id, "type", "code"});
    x->Key(dialog.id, "Return");
    EXPECT_TRUE(Contains(WaitForListing("profile 3  code"), "profile 3  code"));
}

TEST_F(TorvikSwitching, TheTrayMenuOpensOneDialogWhileTheWindowIsHidden) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTray());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ClickInWindow(kCancelButtonRect);
    ASSERT_TRUE(x->WaitUntilGone(kMainWindow, 3s));
    ASSERT_NO_FATAL_FAILURE(OpenFromTray());
    ASSERT_NO_FATAL_FAILURE(OpenFromTray());
    EXPECT_EQ(x->VisibleWindows(kDialog).size(), 1u) << "the second open shows the same dialog";
    EXPECT_TRUE(x->VisibleWindows(kMainWindow).empty()) << "the window stays in the tray";
    SaveScreenshot();
}

} // namespace
