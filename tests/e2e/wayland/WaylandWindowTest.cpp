// The window and what it opens on a headless sway: dragging the window by its header, the key
// pop-up and the firmware dialog over the window wherever it was dragged to, the notice that
// a recording hears only this window's keys, and the automatic switching dialog. Screenshots for
// review go to <build>/e2e-screenshots/<test>[-step].png.
#include "ScreenReading.h"
#include "TorvikOnSway.h"
#include "app/MainWindowLayout.h"
#include "app/dialogs/SwitchingDialogLayout.h"
#include "macros/MacroSet.h"

#include <algorithm>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

constexpr const char* kWtype = "/usr/bin/wtype";
// Qt names a Wayland window after its program when the program names it nothing else.
constexpr const char* kBareWindowAppId = "torvik-bare-window";

// A point of the header, clear of every control, and where the drag takes the window.
constexpr QPoint kHeaderPoint(450, 40);
constexpr QPoint kDragBy(-180, -80);

// Window pixels: the second button's function combo (on the mouse page), the macro page's tab,
// "New Macro" and "Start Record" / "Stop Record".
constexpr QRect kSecondFunction(9 + 57, 209 + 74, 182, 25);
constexpr QRect kMacroTab = kPageButtons[3].rect;
constexpr QRect kNewMacro(9 + 39, 209 + 285, 83, 26);
constexpr QRect kRecordButton(9 + 542, 209 + 127, 86, 25);

// The key pop-up: its field with the key's name and its OK, in pop-up pixels.
constexpr QRect kCapturedKey(132, 99, 63, 16);
constexpr QRect kAssignKeyOk(274, 131, 54, 25);
// The firmware dialog's OK, in its pixels.
constexpr QRect kFirmwareOk(318, 150, 56, 25);

constexpr int kVirtualKeyE = 0x45;
constexpr int kVirtualKeyF = 0x46;

class TorvikWindow : public TorvikOnSway {
protected:
    SwayWindow Current() const {
        const std::optional<SwayWindow> now =
            sway->WaitForWindow(GetParam().xwayland ? kTitle : kAppId, kShowWait);
        EXPECT_TRUE(now.has_value()) << "the window is gone";
        return now.value_or(window);
    }

    // Drags the window by its header and waits until sway shows it at its new place. Only the
    // motion after the program asked sway to move it counts: on a slow start the rest is dragged
    // again, as a user would.
    void DragWindow() {
        const QPoint target = QPoint(window.x, window.y) + kDragBy;
        const auto arrived = [&] {
            return window.x == target.x() && window.y == target.y();
        };
        for (int attempt = 0; attempt < 3 && !arrived(); ++attempt) {
            const QPoint from(window.x + kHeaderPoint.x(), window.y + kHeaderPoint.y());
            const QPoint to = from + target - QPoint(window.x, window.y);
            const ProcessResult drag = sway->Drag(from.x(), from.y(), to.x(), to.y());
            ASSERT_EQ(drag.exitCode, 0) << "the virtual pointer failed: " << drag.err;
            // Sway moves the window with the pointer; it may show the last step a little later.
            WaitUntil(
                [&] {
                    window = Current();
                    return arrived();
                },
                2s);
        }
        EXPECT_TRUE(arrived()) << "the window stands at " << window.x << "," << window.y << ", not "
                               << target.x() << "," << target.y();
    }

    // Types with a virtual keyboard made once for all the keys: its first key is not lost while
    // the compositor announces the new keyboard.
    void Type(const std::vector<std::string>& keys) {
        std::vector<std::string> args{"-s", "300"};
        args.insert(args.end(), keys.begin(), keys.end());
        const ProcessResult typed = sway->Run(kWtype, args);
        ASSERT_EQ(typed.exitCode, 0) << "wtype failed: " << typed.err;
    }

    // Gives the keyboard to the window of the program with this app id.
    void Focus(const std::string& appId) {
        ASSERT_EQ(sway->SwayCommand("[app_id=\"" + appId + "\"] focus").exitCode, 0);
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::vector<SwayWindow> windows = sway->Windows();
                return std::any_of(windows.begin(), windows.end(), [&](const SwayWindow& shown) {
                    return shown.appId == appId && shown.focused;
                });
            },
            kShowWait))
            << appId << " did not take the focus";
    }

    // The virtual keys of the saved macro's events, once they end with `ending` (or as they
    // are when the wait ends).
    std::vector<int> WaitForRecordedKeys(const std::vector<int>& ending) {
        std::vector<int> keys;
        WaitUntil(
            [&] {
                MacroSet macros;
                macros.SetFolder(folder / "data/Velmor/TORVIK/Macros");
                macros.LoadMacros();
                keys.clear();
                if (macros.Macros().size() == 1) {
                    for (const CEventItem& event : macros.Macros().front()->events) {
                        keys.push_back(event.code);
                    }
                }
                return keys.size() >= ending.size() &&
                       std::equal(ending.begin(), ending.end(), keys.end() - ending.size());
            },
            kShowWait);
        return keys;
    }
};

// Dragging works natively and through Xwayland alike.
using TorvikWindowDrag = TorvikWindow;

TEST_P(TorvikWindowDrag, DraggedByItsHeaderTheWindowMoves) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    ASSERT_NO_FATAL_FAILURE(DragWindow());
    SaveScreenshot();
}

TEST_P(TorvikWindow, TheFirmwareDialogAndTheKeyPopupStayOverTheDraggedWindow) {
    ASSERT_NO_FATAL_FAILURE(StartPolled({"--firmware", "100"}));
    const QImage firmwareSheet = SkinPicture("fw out of date Normal.bmp");
    ASSERT_FALSE(firmwareSheet.isNull());
    const QRect firmware = CentredInWindow(firmwareSheet.size());
    ASSERT_TRUE(WaitForPicture(firmwareSheet, OnScreen(firmware)))
        << "no firmware dialog over the window";

    ASSERT_NO_FATAL_FAILURE(DragWindow());
    EXPECT_TRUE(WaitForPicture(firmwareSheet, OnScreen(firmware)))
        << "the firmware dialog did not go with the window";
    SaveScreenshot("-firmware");
    ClickInWindow(kFirmwareOk.translated(firmware.topLeft()));

    const std::optional<QRect> menu = OpenFunctionMenu(kSecondFunction);
    ASSERT_TRUE(menu.has_value());
    ClickAt(RowCentre(*menu, kSingleKeyRow, kFunctionMenuRows));

    const QImage keySheet = SkinPicture(kKeyCaptureSheet);
    ASSERT_FALSE(keySheet.isNull());
    const QRect popup = CentredInWindow(keySheet.size());
    // The first capture of a run tells which keys it hears, in a message box of its own.
    ASSERT_TRUE(WaitUntil([&] { return NoticeShows(); }, kShowWait)) << "no notice";
    ASSERT_NO_FATAL_FAILURE(CloseNotice());
    ASSERT_TRUE(WaitForPicture(keySheet, OnScreen(popup))) << "no key pop-up over the window";
    SaveScreenshot("-key-popup");
    // It hears the keys typed into the window.
    const QRect field = OnScreen(kCapturedKey.translated(popup.topLeft()));
    const QImage before = Screen().copy(field);
    ASSERT_NO_FATAL_FAILURE(Type({"k"}));
    EXPECT_TRUE(WaitUntil([&] { return Screen().copy(field) != before; }, kShowWait))
        << "the key pop-up shows no key";
    SaveScreenshot("-key-captured");
    ClickInWindow(kAssignKeyOk.translated(popup.topLeft()));
    EXPECT_TRUE(WaitUntilPictureGone(keySheet, OnScreen(popup)))
        << "OK did not close the key pop-up";
}

TEST_P(TorvikWindow, RecordingTellsOnceThatOnlyThisWindowsKeysAreHeard) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    ClickInWindow(kMacroTab);
    ClickInWindow(kNewMacro);
    ASSERT_NO_FATAL_FAILURE(Type({"Wayland", "-k", "Return"}));

    ClickInWindow(kRecordButton);
    ASSERT_TRUE(WaitUntil([&] { return NoticeShows(); }, kShowWait)) << "no notice";
    SaveScreenshot("-notice");
    ASSERT_NO_FATAL_FAILURE(CloseNotice());

    // Another Wayland program beside the window takes keys, then the window itself.
    const std::unique_ptr<BackgroundProcess> other = sway->Start(TORVIK_BARE_WINDOW, {});
    ASSERT_TRUE(sway->WaitForWindow(kBareWindowAppId, kShowWait).has_value())
        << "the other program did not map";
    ASSERT_NO_FATAL_FAILURE(Focus(kBareWindowAppId));
    ASSERT_NO_FATAL_FAILURE(Type({"cd"}));
    ASSERT_NO_FATAL_FAILURE(Focus(kAppId));
    ASSERT_NO_FATAL_FAILURE(Type({"e"}));
    ClickInWindow(kRecordButton);
    const std::vector<int> typedE{kVirtualKeyE, kVirtualKeyE};
    EXPECT_EQ(WaitForRecordedKeys(typedE), typedE)
        << "only the keys typed into the window are recorded";

    // A second recording tells nothing: no notice takes its keys.
    ClickInWindow(kRecordButton);
    ASSERT_NO_FATAL_FAILURE(Type({"f"}));
    ClickInWindow(kRecordButton);
    const std::vector<int> typedF{kVirtualKeyF, kVirtualKeyF};
    const std::vector<int> keys = WaitForRecordedKeys(typedF);
    EXPECT_TRUE(keys.size() >= 2 && std::equal(typedF.begin(), typedF.end(), keys.end() - 2))
        << "the second recording heard no f";
    EXPECT_FALSE(NoticeShows());
    SaveScreenshot();
}

TEST_P(TorvikWindow, AProfilesMenuOpensTheSwitchingDialogBindingThatProfile) {
    namespace at = switching_layout;
    // "Rename" .. "Disable/Enable", then "Automatic Switching...".
    constexpr int kProfileMenuRows = 6;
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const std::vector<QRect> menus =
        OpenMenu(kProfileMenuButtons[2].rect,
                 [](const std::vector<QRect>& shown) { return shown.size() == 1; });
    ASSERT_EQ(menus.size(), 1U) << "profile 3's menu did not open";
    ClickAt(RowCentre(menus.front(), kProfileMenuRows - 1, kProfileMenuRows));

    // Its texts and list are drawn over the sheet: most of it, not all, is the sheet's.
    const QImage sheet = SkinPicture("Switching_Normal.bmp");
    ASSERT_FALSE(sheet.isNull());
    const QRect dialog = CentredInWindow(at::kSize);
    ASSERT_TRUE(WaitUntil(
        [&] { return SharedPixels(Screen().copy(OnScreen(dialog)), sheet) > 0.6; }, kShowWait))
        << "no switching dialog over the window";
    SaveScreenshot("-opened");

    ClickInWindow(at::kApplication.rect.translated(dialog.topLeft()));
    ASSERT_NO_FATAL_FAILURE(Type({"code", "-k", "Return"}));
    std::string listing;
    EXPECT_TRUE(WaitUntil(
        [&] {
            listing = sway->Run(TORVIKCTL, {"switching", "list"}).out;
            return listing.find("profile 3  code") != std::string::npos;
        },
        kShowWait))
        << listing;
    SaveScreenshot();
}

INSTANTIATE_TEST_SUITE_P(Platforms, TorvikWindowDrag, testing::Values(kNative, kXwayland),
                         PlatformName);
// Sway places an X11 dialog in the middle of the screen, whatever it asks for: the dialogs sit
// over the window natively only, where they are drawn as part of it.
INSTANTIATE_TEST_SUITE_P(Platforms, TorvikWindow, testing::Values(kNative), PlatformName);

} // namespace
