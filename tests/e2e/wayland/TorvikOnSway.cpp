/*
 * Puts the program on a headless sway and uses it as a person would: points, clicks and looks at
 * the screen. SetUp makes the folders and the compositor, and StartPolled then starts the program.
 * Controls are given relative to the program's window, so its position must be known before they
 * are clicked. Results are read from fresh screenshots, taken again and again until a condition
 * holds or the time is up.
 */
#include "TorvikOnSway.h"

#include "../NeedInstalled.h"
#include "ScreenReading.h"

#include <algorithm>
#include <sys/stat.h>

namespace torvik::test {

using namespace std::chrono_literals;

void TorvikOnSway::SetUp() {
    ASSERT_NO_FATAL_FAILURE(
        NeedInstalled(SwaySession::Available(), "sway or grim", "TORVIK_REQUIRE_SWAY"));
    // A skip inside NeedInstalled ends only that function, so SetUp has to return by itself.
    if (IsSkipped()) {
        return;
    }
    for (const char* name : {"home", "data", "config"}) {
        ::mkdir((folder / name).c_str(), 0700);
    }
    sway = std::make_unique<SwaySession>(
        folder.str(), kScreenWidth, kScreenHeight, GetParam().xwayland,
        std::vector<std::string>{
            "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + folder / "home",
            "XDG_DATA_HOME=" + folder / "data", "XDG_CONFIG_HOME=" + folder / "config",
            std::string("QT_QPA_PLATFORM=") + GetParam().qpa,
            // No session bus: no tray, as on a bare compositor.
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus",
            "TORVIK_DEVICE=sim:" + socket, "TORVIK_POINTER_SETTINGS=record:" + pointerRecord,
            "TORVIK_FIRST_PAINT_FILE=" + firstPaint});
    ASSERT_TRUE(sway->Running()) << "sway did not start:\n" << sway->Log();
}

void TorvikOnSway::StartPolled(const std::vector<std::string>& simOptions) {
    // Passes a fatal failure on; otherwise the wait below would still run after a failed start.
    ASSERT_NO_FATAL_FAILURE(StartProgram(*sway, simOptions));
    ASSERT_TRUE(WaitUntil([&] { return !ReadLines(pointerRecord).empty(); }, kPollWait))
        << "the window never polled the mouse";
}

QImage TorvikOnSway::Screen() const {
    return ScreenOf(*sway);
}

void TorvikOnSway::SaveScreenshot(const std::string& suffix) const {
    SaveScreenshotOf(*sway, suffix);
}

void TorvikOnSway::ClickInWindow(const QRect& control) const {
    // Window to screen coordinates: with the window at (100, 50), a 20x20 control at (10, 10) has
    // its centre at (19, 19) and is clicked at (119, 69).
    ClickAt(QPoint(window.x + control.center().x(), window.y + control.center().y()));
}

void TorvikOnSway::HoverAt(QPoint point) const {
    // A jump onto a window tells it only that the pointer entered; a mouse then moves inside it,
    // and programs act on that motion (hover, and a press right after an entry can go unheard).
    for (const QPoint step : {point - QPoint(1, 0), point}) {
        const ProcessResult move = sway->MovePointer(step.x(), step.y());
        ASSERT_EQ(move.exitCode, 0) << "the virtual pointer failed: " << move.err;
    }
}

void TorvikOnSway::ClickAt(QPoint point) const {
    ASSERT_NO_FATAL_FAILURE(HoverAt(point));
    const ProcessResult click = sway->Click(point.x(), point.y());
    ASSERT_EQ(click.exitCode, 0) << "the virtual pointer failed: " << click.err;
    // Tells OpenMenu whether the last click landed in the window. A click elsewhere sets it back
    // to false, and the next menu gets its extra presses again.
    pressedBefore_ = QRect(window.x, window.y, window.width, window.height).contains(point);
}

// Relative to the window, not the screen: a 300x200 picture in an 800x600 window is at (250, 200).
QRect TorvikOnSway::CentredInWindow(QSize size) const {
    return {(window.width - size.width()) / 2, (window.height - size.height()) / 2, size.width(),
            size.height()};
}

bool TorvikOnSway::WaitForPicture(const QImage& sheet, const QRect& place) const {
    // The place must have the sheet's size, since SharedPixels gives 0 for different sizes. Asking
    // for 0.9 and not for all leaves room for a few other pixels, such as the cursor's.
    return WaitUntil([&] { return SharedPixels(Screen().copy(place), sheet) > 0.9; }, kShowWait);
}

bool TorvikOnSway::WaitUntilPictureGone(const QImage& sheet, const QRect& place,
                                        std::chrono::milliseconds timeout) const {
    // Well below the 0.9 that counts as showing, so a picture only partly covered is not yet gone.
    // Here too the place must have the sheet's size: a share of 0 would count as gone at once.
    return WaitUntil([&] { return SharedPixels(Screen().copy(place), sheet) < 0.5; }, timeout);
}

std::vector<QRect>
TorvikOnSway::WaitForMenus(const std::function<bool(const std::vector<QRect>&)>& found,
                           std::chrono::milliseconds timeout) const {
    std::vector<QRect> menus;
    const bool came = WaitUntil(
        [&] {
            menus = MenusOn(Screen());
            return found(menus);
        },
        timeout);
    // After a timeout, menus still holds what the last screenshot showed; an empty list tells the
    // caller that none of it was accepted.
    return came ? menus : std::vector<QRect>{};
}

bool TorvikOnSway::WaitUntilNoMenu() const {
    return WaitUntil([&] { return MenusOn(Screen()).empty(); }, kShowWait);
}

std::vector<QRect>
TorvikOnSway::OpenMenu(const QRect& control,
                       const std::function<bool(const std::vector<QRect>&)>& accepts) {
    constexpr int kFirstPresses = 3;
    // The first press in a window can go unheard, so it may be repeated. Read before the loop,
    // because ClickAt changes pressedBefore_.
    const int presses = pressedBefore_ ? 1 : kFirstPresses;
    std::vector<QRect> menus;
    for (int press = 1; press <= presses && menus.empty(); ++press) {
        ClickAt(OnScreen(control).center());
        // The cursor is in the screenshots: away from the menu, it hides none of its frame.
        HoverAt(QPoint(kScreenWidth - 1, kScreenHeight - 1));
        // Early presses wait half as long, the last one in full: three presses take at most about
        // two kShowWait of waiting.
        menus = WaitForMenus(accepts, press < presses ? kShowWait / 2 : kShowWait);
    }
    return menus;
}

std::optional<QRect> TorvikOnSway::OpenFunctionMenu(const QRect& button) {
    // A menu opens 2 pixels above its button's bottom edge.
    constexpr int kDropOverlap = 2;
    const QRect combo = OnScreen(button);
    // QRect's bottom() is the last row inside, hence the + 1. A button at y 100 and 20 high has
    // bottom() 119 and its edge at 120, so the menu is expected at 118.
    const QPoint expected(combo.left(), combo.bottom() + 1 - kDropOverlap);
    const std::vector<QRect> menus = OpenMenu(button, [&](const std::vector<QRect>& shown) {
        // Exactly one menu: another one still open keeps the wait going.
        return shown.size() == 1 && shown.front().topLeft() == expected;
    });
    if (menus.empty()) {
        SaveScreenshot("-no-menu");
        ADD_FAILURE() << "no menu at (" << expected.x() << ", " << expected.y()
                      << ") under its button; on the screen:" << Describe(MenusOn(Screen()));
        return std::nullopt;
    }
    // A wrong width is reported, but the menu is still returned and the test can go on.
    EXPECT_EQ(menus.front().width(), button.width() - 2);
    return menus.front();
}

QPoint TorvikOnSway::RowCentre(const QRect& menu, int row, int rowCount) {
    // The 8 are the 4 pixels above and the 4 below the rows. A menu 128 high with 6 rows has rows
    // of 20, and row 2, counted from 0, has its centre 4 + 40 + 10 = 54 below the top. rowCount
    // must not be 0.
    const int rowHeight = (menu.height() - 8) / rowCount;
    return {menu.left() + menu.width() / 3, menu.top() + 4 + row * rowHeight + rowHeight / 2};
}

bool TorvikOnSway::NoticeShows() const {
    const std::vector<SwayWindow> shown = sway->Windows();
    return std::any_of(shown.begin(), shown.end(),
                       [](const SwayWindow& each) { return each.title == kNoticeTitle; });
}

void TorvikOnSway::CloseNotice() const {
    // sway's kill asks the window to close, so success here does not yet mean it is gone; the wait
    // below checks that.
    const ProcessResult closed =
        sway->SwayCommand(std::string("[title=\"") + kNoticeTitle + "\"] kill");
    ASSERT_EQ(closed.exitCode, 0) << closed.out << closed.err;
    ASSERT_TRUE(WaitUntil([&] { return !NoticeShows(); }, kShowWait)) << "the notice stays";
}

} // namespace torvik::test
