// The skinned menus on sway: where they open, choosing from them, their sub-menus, and a click in
// another program closing them. Menus are pop-ups, which sway's tree does not list: they are
// found on the screen by their looks, black with a one-pixel white frame.
#include "ScreenReading.h"
#include "TorvikOnSway.h"
#include "app/MainWindowLayout.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <vector>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

// The mouse page's first and third function buttons, in window pixels.
constexpr QRect kFirstFunctionButton = QRect(57, 41, 182, 25).translated(kPageArea.topLeft());
constexpr QRect kThirdFunctionButton = QRect(57, 107, 182, 25).translated(kPageArea.topLeft());
constexpr int kDefaultCommandsRow = 0;
// A sub-menu overlaps its parent by 5 pixels.
constexpr int kSubMenuOverlap = 5;
// The key capture the "Single key assign..." row opens, and its Cancel button in its pixels.
constexpr int kKeyCaptureWidth = 397;
constexpr QRect kKeyCaptureCancel(334, 131, 55, 25);
constexpr const char* kOtherProgramAppId = "torvik-bare-window";
constexpr const char* kOtherProgramTitle = "Bare Window";
constexpr int kTries = 20;

class WaylandMenu : public TorvikOnSway {
protected:
    // The first window of the program's other than its main window, once one maps.
    std::optional<SwayWindow> WaitForOtherWindow() {
        std::optional<SwayWindow> found;
        WaitUntil(
            [&] {
                for (const SwayWindow& shown : sway->Windows()) {
                    if (shown.id != window.id) {
                        found = shown;
                        return true;
                    }
                }
                return false;
            },
            kShowWait);
        return found;
    }

    bool WaitUntilWindowGone(long id, std::chrono::milliseconds timeout) {
        return WaitUntil(
            [&] {
                const std::vector<SwayWindow> shown = sway->Windows();
                return std::none_of(shown.begin(), shown.end(),
                                    [&](const SwayWindow& w) { return w.id == id; });
            },
            timeout);
    }

    // Where the key capture shows, once it does, in screen pixels. Natively it is drawn inside
    // the window, centred over it; through Xwayland it is a window of its own (its id is kept
    // in captureWindow).
    std::optional<QRect> WaitForKeyCapture(const QImage& sheet) {
        if (!GetParam().xwayland) {
            const QRect place = OnScreen(CentredInWindow(sheet.size()));
            if (!WaitForPicture(sheet, place)) {
                ADD_FAILURE() << "no key capture over the window";
                return std::nullopt;
            }
            EXPECT_EQ(sway->Windows().size(), 1U) << "the key capture is not part of the window";
            return place;
        }
        const std::optional<SwayWindow> capture = WaitForOtherWindow();
        if (!capture || capture->width != kKeyCaptureWidth) {
            ADD_FAILURE() << "\"Single key assign...\" opened no key capture but"
                          << (capture ? " " + capture->title : std::string(" nothing"));
            return std::nullopt;
        }
        captureWindow = capture->id;
        const QRect place(capture->x, capture->y, capture->width, capture->height);
        EXPECT_TRUE(WaitForPicture(sheet, place)) << "the key capture's window shows no capture";
        return place;
    }

    bool WaitUntilKeyCaptureGone(const QImage& sheet, const QRect& place,
                                 std::chrono::milliseconds timeout) {
        return GetParam().xwayland ? WaitUntilWindowGone(captureWindow, timeout)
                                   : WaitUntilPictureGone(sheet, place, timeout);
    }

    long captureWindow = 0;
};

TEST_P(WaylandMenu, SingleKeyAssignChosenByClicksOpensTheKeyCaptureEveryTime) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const QImage captureSheet = SkinPicture(kKeyCaptureSheet);
    ASSERT_FALSE(captureSheet.isNull());
    bool told = false;
    int opened = 0;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const std::optional<QRect> menu = OpenFunctionMenu(kThirdFunctionButton);
        if (!menu) {
            continue;
        }
        if (attempt == 1) {
            SaveScreenshot("-menu");
        }
        ClickAt(RowCentre(*menu, kSingleKeyRow, kFunctionMenuRows));
        // The first capture of a run tells which keys it hears, in a message box over it.
        if (!told) {
            ASSERT_TRUE(WaitUntil([&] { return NoticeShows(); }, kShowWait)) << "no notice";
            ASSERT_NO_FATAL_FAILURE(CloseNotice());
            told = true;
        }
        const std::optional<QRect> capture = WaitForKeyCapture(captureSheet);
        if (!capture) {
            SaveScreenshot("-no-capture");
            continue;
        }
        if (attempt == 1) {
            SaveScreenshot("-capture");
        }
        EXPECT_TRUE(WaitUntilNoMenu()) << "the menu stayed open";
        // sway does not always pass the first click on a key capture window that has just mapped
        // to it (its log shows the pointer entering and no button): Cancel is clicked until it
        // goes.
        const bool gone = WaitUntil(
            [&] {
                ClickAt(capture->topLeft() + kKeyCaptureCancel.center());
                return WaitUntilKeyCaptureGone(captureSheet, *capture, 1s);
            },
            kShowWait);
        if (!gone) {
            SaveScreenshot("-capture-stayed");
            FAIL() << "Cancel left the key capture open at (" << capture->x() << ", "
                   << capture->y() << ")";
        }
        ++opened;
    }
    EXPECT_EQ(opened, kTries);
    EXPECT_TRUE(torvik->Running());
}

TEST_P(WaylandMenu, SubMenuOpensBesideItsRow) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const std::optional<QRect> menu = OpenFunctionMenu(kFirstFunctionButton);
    ASSERT_TRUE(menu.has_value());
    const QPoint row = RowCentre(*menu, kDefaultCommandsRow, kFunctionMenuRows);
    ASSERT_NO_FATAL_FAILURE(HoverAt(row));
    // Its first row level with "Default Commands" (4 pixels down), overlapping by 5 pixels.
    const QPoint expected(menu->right() + 1 - kSubMenuOverlap, menu->top() + 4 - kSubMenuOverlap);
    const std::vector<QRect> menus = WaitForMenus([&](const std::vector<QRect>& shown) {
        return std::any_of(shown.begin(), shown.end(),
                           [&](const QRect& m) { return m.topLeft() == expected; });
    });
    SaveScreenshot();
    EXPECT_FALSE(menus.empty()) << "no sub-menu at (" << expected.x() << ", " << expected.y()
                                << "); on the screen:" << Describe(MenusOn(Screen()));

    // A click on the window beside the menus closes both.
    ClickAt(QPoint(window.x + 20, window.y + window.height - 20));
    EXPECT_TRUE(WaitUntilNoMenu()) << "on the screen:" << Describe(MenusOn(Screen()));
}

TEST_P(WaylandMenu, ClickInAnotherProgramClosesTheMenu) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    // Another program's window to the right of torvik's, where nothing of torvik's lies.
    const std::unique_ptr<BackgroundProcess> other = sway->Start(TORVIK_BARE_WINDOW, {});
    // A native window is known by its app id, an X11 one by its title.
    const bool x11 = GetParam().xwayland;
    const std::string name = x11 ? kOtherProgramTitle : kOtherProgramAppId;
    ASSERT_TRUE(sway->WaitForWindow(name, kShowWait).has_value())
        << "the other program did not map";
    const std::string criteria = std::string(x11 ? "[title=\"" : "[app_id=\"") + name + "\"]";
    const int otherX = window.x + window.width + 10;
    const ProcessResult moved =
        sway->SwayCommand(criteria + " move absolute position " + std::to_string(otherX) + " " +
                          std::to_string(window.y));
    ASSERT_EQ(moved.exitCode, 0) << moved.out << moved.err;

    ASSERT_TRUE(OpenFunctionMenu(kThirdFunctionButton).has_value());
    ClickAt(QPoint(otherX + 50, window.y + 300));
    EXPECT_TRUE(WaitUntilNoMenu()) << "on the screen:" << Describe(MenusOn(Screen()));
    SaveScreenshot();
    EXPECT_TRUE(torvik->Running());

    // The program still answers: its menu opens again.
    EXPECT_TRUE(OpenFunctionMenu(kThirdFunctionButton).has_value());
}

INSTANTIATE_TEST_SUITE_P(Platforms, WaylandMenu, testing::Values(kNative, kXwayland), PlatformName);

} // namespace
