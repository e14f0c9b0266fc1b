// The automatic switching dialog of the real torvik: opened from a profile's menu and from the
// tray menu, edited with clicks and keys, each change read back with torvikctl.
#include "GuiFixture.h"
#include "app/dialogs/SwitchingDialogLayout.h"

#include <gtest/gtest.h>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;
namespace at = torvik::switching_layout;

namespace {

constexpr const char* kDialog = "^Automatic Switching$";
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
    void ClickInDialog(const Rect& control) { ClickOnScreen(OnScreen(dialog, control)); }
    // Rests on row (0-based) of the rules.
    void ClickRule(int row) {
        const Rect rules = InWindow(at::kRuleList);
        ClickInDialog({rules.x, rules.y + row * at::kRuleRowHeight, 200, at::kRuleRowHeight});
    }

    WindowGeometry dialog;
};

TEST_F(TorvikSwitching, AProfileMenuOpensTheDialogWhoseEveryChangeIsSavedAtOnce) {
    ASSERT_EQ(Switching({"add", "steam", "2"}).exitCode, 0);
    ASSERT_EQ(Switching({"add", "mail", "1"}).exitCode, 0);
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());

    const std::optional<WindowGeometry> menu = OpenMenu(InWindow(kProfileMenuButtons[2]));
    ASSERT_TRUE(menu.has_value()) << "profile 3's menu did not open";
    ClickMenuRow(*menu, kProfileMenuRows - 1, kProfileMenuRows);
    const std::optional<WindowGeometry> opened = x->WaitForWindow(kDialog, 5s);
    ASSERT_TRUE(opened.has_value()) << "no dialog";
    dialog = *opened;
    EXPECT_EQ(dialog.width, at::kSize.width());
    EXPECT_EQ(dialog.height, at::kSize.height());

    // Typed and added with Enter: profile 3, the one whose menu opened the dialog.
    ClickInDialog(InWindow(at::kApplication));
    x->Xdotool({"windowfocus", "--sync", dialog.id, "type", "firefox"});
    x->Key(dialog.id, "Return");
    EXPECT_TRUE(Contains(WaitForListing("profile 3  firefox"), "profile 3  firefox"));

    // The first rule is steam's.
    ClickRule(0);
    ClickInDialog(InWindow(at::kRemove));
    std::string listing = WaitForListing("rules:\n  profile 1  mail\n  profile 3  firefox\n");
    EXPECT_FALSE(Contains(listing, "steam")) << listing;

    ClickInDialog(InWindow(at::kFallback));
    const std::optional<WindowGeometry> fallbackMenu = x->WaitForWindow(kMenu, 5s);
    ASSERT_TRUE(fallbackMenu.has_value()) << "the fallback's menu did not open";
    ClickMenuRow(*fallbackMenu, 4, kFallbackMenuRows);
    EXPECT_TRUE(Contains(WaitForListing("fallback: profile 4"), "fallback: profile 4"));

    ClickInDialog(InWindow(at::kSwitch));
    EXPECT_TRUE(Contains(WaitForListing("switching: off"), "switching: off"));
    SaveScreenshot();

    x->Key(dialog.id, "Escape");
    EXPECT_TRUE(x->WaitUntilGone(kDialog, 5s)) << "Escape closes the dialog";
    EXPECT_EQ(Switching({"list"}).out, "switching: off\nfallback: profile 4\nrules:\n"
                                       "  profile 1  mail\n  profile 3  firefox\n");
}

TEST_F(TorvikSwitching, TheTrayMenuOpensOneDialogWhileTheWindowIsHidden) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTray());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ClickInWindow(kCancelButtonRect);
    ASSERT_TRUE(x->WaitUntilGone(kMainWindow, 3s));
    const std::optional<WindowGeometry> icon = x->WaitForWindow("^torvik$", 5s, "--classname");
    ASSERT_TRUE(icon.has_value()) << "no icon in the tray";

    for (int open = 0; open < 2; ++open) {
        x->Click(icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
        const std::optional<WindowGeometry> menu = x->WaitForWindow(kMenu, 5s);
        ASSERT_TRUE(menu.has_value());
        // "Config Mouse", "Minimize", "Automatic Switching...", "Exit".
        ClickMenuRow(*menu, 2, 4);
        ASSERT_TRUE(x->WaitForWindow(kDialog, 5s)) << "opening " << open;
    }
    EXPECT_EQ(x->VisibleWindows(kDialog).size(), 1u) << "the second open shows the same dialog";
    EXPECT_TRUE(x->VisibleWindows(kMainWindow).empty()) << "the window stays in the tray";
    SaveScreenshot();
}

} // namespace
