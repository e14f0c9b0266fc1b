// The real torvik on a headless GNOME Shell of its own, natively and through Xwayland, talking
// to torvik-sim and clicked through mutter's remote desktop. Each test leaves a screenshot in
// <build>/e2e-screenshots/<test>.png for review.
#include "../Watching.h"
#include "../wayland/ScreenReading.h"
#include "TorvikOnGnome.h"
#include "app/MainWindowLayout.h"

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

constexpr const char* kMouseSchema = "org.gnome.desktop.peripherals.mouse";
// An Apply writes ten pages and waits 1.5 s for the select.
constexpr auto kApplyWait = 10s;
constexpr auto kShowWait = 5s;
// A point of the header, clear of every control, and where a drag takes the window.
constexpr QPoint kHeaderPoint(450, 40);
constexpr QPoint kDragBy(-180, 60);
// X keysyms.
constexpr unsigned kControl = 0xffe3;
constexpr unsigned kLetterM = 0x6d;
// The mouse page's "Enable" box under the pointer acceleration, in window pixels.
constexpr QRect kAccelerationEnable = QRect(540, 307, 63, 21).translated(kPageArea.topLeft());

using TorvikGnome = TorvikOnGnome;

TEST_P(TorvikGnome, ShowsItsWindowInFrontAndOpensAPageOnAClick) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    EXPECT_TRUE(window.focused) << "a new window takes the focus";
    EXPECT_TRUE(QtWarnings(torvikErrors).empty()) << Tail(torvikErrors, 0);
    // The skin is painted once the window is not one flat colour.
    QImage before;
    ASSERT_TRUE(WaitUntil(
        [&] {
            before = Screen();
            const QPoint edge = OnScreen(QRect(5, window.height / 2, 1, 1)).topLeft();
            return before.size() == QSize(kScreenWidth, kScreenHeight) &&
                   before.pixel(edge) != before.pixel(OnScreen(kApplyButton.rect).center());
        },
        kShowWait))
        << "the window stays blank";

    // "Sensor Performance": the page and both tabs' pictures change.
    ClickInWindow(kPageButtons[1].rect);
    const auto changed = [&](const QImage& now, const QRect& control) {
        const QRect place = OnScreen(control);
        return SharedPixels(now.copy(place), before.copy(place)) < 0.9;
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QImage now = Screen();
            return changed(now, kPageArea) && changed(now, kPageButtons[0].rect) &&
                   changed(now, kPageButtons[1].rect);
        },
        kShowWait))
        << "the sensor page did not open";
    SaveScreenshot();
}

TEST_P(TorvikGnome, AppliesThePointerSettingsToGnome) {
    // A new session has GNOME's own values; the program's gsettings backend sets the profile's.
    ASSERT_EQ(gnome->Setting(kMouseSchema, "accel-profile"), "'default'");
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const auto settingIs = [&](const char* key, const std::string& value) {
        return WaitUntil([&] { return gnome->Setting(kMouseSchema, key) == value; }, kApplyWait);
    };
    EXPECT_TRUE(settingIs("accel-profile", "'flat'"))
        << gnome->Setting(kMouseSchema, "accel-profile");
    EXPECT_TRUE(settingIs("double-click", "800")) << gnome->Setting(kMouseSchema, "double-click");

    ClickInWindow(kAccelerationEnable);
    ClickInWindow(kApplyButton.rect);
    EXPECT_TRUE(settingIs("accel-profile", "'adaptive'"))
        << gnome->Setting(kMouseSchema, "accel-profile");
    EXPECT_EQ(gnome->Setting(kMouseSchema, "speed"), "0.0");
    SaveScreenshot();
}

TEST_P(TorvikGnome, DraggedByItsHeaderTheWindowMoves) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const QPoint from = OnScreen(QRect(kHeaderPoint, QSize(1, 1))).topLeft();
    const QPoint to = from + kDragBy;
    const ProcessResult drag = gnome->Drag(from.x(), from.y(), to.x(), to.y());
    ASSERT_EQ(drag.exitCode, 0) << "the remote desktop failed: " << drag.err;
    const QPoint target = QPoint(window.x, window.y) + kDragBy;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::optional<GnomeWindow> now =
                gnome->WaitForWindow(GetParam().xwayland ? kTitle : kAppId, kShowWait);
            window = now.value_or(window);
            return QPoint(window.x, window.y) == target;
        },
        kShowWait))
        << "the window stands at " << window.x << "," << window.y << ", not " << target.x() << ","
        << target.y();
    SaveScreenshot();
}

TEST_P(TorvikGnome, CtrlMMinimisesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    ASSERT_TRUE(window.focused);
    const ProcessResult keys = gnome->Keys({kControl, kLetterM});
    ASSERT_EQ(keys.exitCode, 0) << "the remote desktop failed: " << keys.err;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::optional<GnomeWindow> now =
                gnome->WaitForWindow(GetParam().xwayland ? kTitle : kAppId, kShowWait);
            return now.has_value() && now->minimized;
        },
        kShowWait))
        << "the window was not minimised";
}

INSTANTIATE_TEST_SUITE_P(Platforms, TorvikGnome, testing::Values(kNative, kXwayland), PlatformName);

} // namespace
