// The skinned menus on sway: where they open, choosing from them, their sub-menus, and a click in
// another program closing them. Menus are pop-ups, which sway's tree does not list: they are
// found on the screen by their looks, black with a one-pixel white frame.
#include "TorvikOnSway.h"
#include "app/MainWindowLayout.h"

#include <QImage>
#include <QRect>
#include <sstream>
#include <vector>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

constexpr auto kMenuWait = 5s;
// The mouse page's first and third function buttons, in page pixels, and their menu's rows.
constexpr QRect kFirstFunctionButton(57, 41, 182, 25);
constexpr QRect kThirdFunctionButton(57, 107, 182, 25);
constexpr int kFunctionMenuRows = 9;
constexpr int kSingleKeyRow = 6;
constexpr int kDefaultCommandsRow = 0;
// A menu opens 2 pixels above its button's bottom edge; a sub-menu overlaps its parent by 5.
constexpr int kDropOverlap = 2;
constexpr int kSubMenuOverlap = 5;
// The key capture the "Single key assign..." row opens, and its Cancel button.
constexpr int kKeyCaptureWidth = 397;
// The notice before the first key capture on this desktop, and its OK button from its bottom
// right corner.
constexpr const char* kNoticeTitle = "VELMOR";
constexpr QPoint kNoticeOkFromCorner(-51, -24);
constexpr QRect kKeyCaptureCancel(334, 131, 55, 25);
constexpr const char* kOtherProgramAppId = "torvik-bare-window";
constexpr const char* kOtherProgramTitle = "Bare Window";
constexpr int kTries = 20;

// Every menu on the screen: a white frame around black whose first row inside, the menu's top
// margin, is black throughout. Parts hidden under another menu hide its frame too.
std::vector<QRect> MenusOn(const QImage& screen) {
    const QImage image = screen.convertToFormat(QImage::Format_RGB32);
    const auto colour = [&](int x, int y) {
        return image.pixel(x, y) & 0xFFFFFF;
    };
    const auto white = [&](int x, int y) {
        return colour(x, y) == 0xFFFFFF;
    };
    const auto black = [&](int x, int y) {
        return colour(x, y) == 0;
    };
    std::vector<QRect> menus;
    for (int y = 0; y + 1 < image.height(); ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            if (!white(x, y) || !white(x + 1, y) || !white(x, y + 1) || !black(x + 1, y + 1)) {
                continue;
            }
            int width = 0;
            while (x + width < image.width() && white(x + width, y)) {
                ++width;
            }
            int height = 0;
            while (y + height < image.height() && white(x, y + height)) {
                ++height;
            }
            bool framed = width >= 40 && height >= 20;
            for (int i = 1; framed && i < width - 1; ++i) {
                framed = white(x + i, y + height - 1) && black(x + i, y + 1);
            }
            for (int j = 0; framed && j < height; ++j) {
                framed = white(x + width - 1, y + j);
            }
            if (framed) {
                menus.emplace_back(x, y, width, height);
            }
        }
    }
    return menus;
}

std::string Describe(const std::vector<QRect>& menus) {
    std::ostringstream text;
    for (const QRect& menu : menus) {
        text << " (" << menu.x() << ", " << menu.y() << ") " << menu.width() << "x"
             << menu.height();
    }
    return menus.empty() ? " none" : text.str();
}

class WaylandMenu : public TorvikOnSway {
protected:
    // A function button of the mouse page (shown first), on the screen.
    QRect OnScreen(const QRect& button) const {
        return button.translated(window.x + kPageArea.x(), window.y + kPageArea.y());
    }

    // The menus on the screen once `found` accepts them; none when it never did in time.
    std::vector<QRect> WaitForMenus(const std::function<bool(const std::vector<QRect>&)>& found) {
        std::vector<QRect> menus;
        const bool came = WaitUntil(
            [&] {
                menus = MenusOn(Screen());
                return found(menus);
            },
            kMenuWait);
        return came ? menus : std::vector<QRect>{};
    }

    // Clicks a function button and returns its menu, which must open right under it.
    std::optional<QRect> OpenFunctionMenu(const QRect& button) {
        const QRect combo = OnScreen(button);
        ClickAt(combo.center());
        // The cursor is in the screenshots: away from the menu, it hides none of its frame.
        HoverAt(QPoint(kScreenWidth - 1, kScreenHeight - 1));
        const QPoint expected(combo.left(), combo.bottom() + 1 - kDropOverlap);
        std::vector<QRect> menus = WaitForMenus([&](const std::vector<QRect>& shown) {
            return shown.size() == 1 && shown.front().topLeft() == expected;
        });
        if (menus.empty()) {
            SaveScreenshot("-no-menu");
            ADD_FAILURE() << "no menu at (" << expected.x() << ", " << expected.y()
                          << ") under its button; on the screen:" << Describe(MenusOn(Screen()));
            return std::nullopt;
        }
        EXPECT_EQ(menus.front().width(), button.width() - 2);
        return menus.front();
    }

    static QPoint RowCentre(const QRect& menu, int row, int rowCount) {
        const int rowHeight = (menu.height() - 8) / rowCount;
        return {menu.left() + menu.width() / 3, menu.top() + 4 + row * rowHeight + rowHeight / 2};
    }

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
            kMenuWait);
        return found;
    }

    bool WaitUntilWindowGone(long id, std::chrono::milliseconds timeout = kMenuWait) {
        return WaitUntil(
            [&] {
                const std::vector<SwayWindow> shown = sway->Windows();
                return std::none_of(shown.begin(), shown.end(),
                                    [&](const SwayWindow& w) { return w.id == id; });
            },
            timeout);
    }

    bool WaitUntilNoMenu() {
        return WaitUntil([&] { return MenusOn(Screen()).empty(); }, kMenuWait);
    }
};

TEST_P(WaylandMenu, SingleKeyAssignChosenByClicksOpensTheKeyCaptureEveryTime) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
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
        std::optional<SwayWindow> capture = WaitForOtherWindow();
        if (capture && capture->title == kNoticeTitle) {
            ClickAt(QPoint(capture->x + capture->width, capture->y + capture->height) +
                    kNoticeOkFromCorner);
            ASSERT_TRUE(WaitUntilWindowGone(capture->id)) << "OK left the notice open";
            capture = WaitForOtherWindow();
        }
        if (!capture || capture->width != kKeyCaptureWidth) {
            SaveScreenshot("-no-capture");
            ADD_FAILURE() << "\"Single key assign...\" opened no key capture but"
                          << (capture ? " " + capture->title : std::string(" nothing"));
            continue;
        }
        EXPECT_TRUE(WaitUntilNoMenu()) << "the menu stayed open";
        // sway does not always pass the first click on a key capture that has just mapped to it
        // (its log shows the pointer entering and no button): Cancel is clicked until it goes.
        const bool gone = WaitUntil(
            [&] {
                ClickAt(kKeyCaptureCancel.center() + QPoint(capture->x, capture->y));
                return WaitUntilWindowGone(capture->id, 1s);
            },
            kMenuWait);
        if (!gone) {
            SaveScreenshot("-capture-stayed");
            FAIL() << "Cancel left the key capture open at (" << capture->x << ", " << capture->y
                   << ")";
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
    ASSERT_TRUE(sway->WaitForWindow(name, kMenuWait).has_value())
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
