/*
 * Drives a combo button's menu by keyboard and checks the highlight, the open levels, the choices
 * reported and the caption. The fixture builds a four-row menu with one sub-menu and makes the
 * window active. Each table case opens the menu with Space on the button, sends the remaining keys
 * through the window, and then reads the menus, the window's log and the button. Further tests
 * cover a window that keeps its caption, a current choice inside the sub-menu, and a row without
 * text.
 */
#include "buttons/ButtonTestSupport.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/buttons/CVixMenu.h"

#include <QTest>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace torvik;
using torvik::test::RecordingWindow;

namespace {

// The choices appear in the log as "sys 1023" followed by the item's id.
constexpr int kComboId = 1023;

struct MenuCase {
    const char* name;
    std::vector<Qt::Key> keys;
    // A row position counted from 0, not an id: 0 "Left Click", 1 "Right Click", 2 "Default
    // Commands", 3 "Scroll up".
    int topHighlight;        // -1: the menu is shut
    int subHighlight;        // -1: "Default Commands" is shut
    // Ids here, unlike the highlights: "Dpi down" is row 1 of its sub-menu but is reported as 6.
    std::vector<int> chosen; // items the window heard of
    const char* caption;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.name;
}

// A function button with "Right Click" chosen: four rows, the third opening "Default Commands".
class MenuKeys : public testing::TestWithParam<MenuCase> {
protected:
    void SetUp() override {
        combo = AddControl<CVixComboButton>(&window, kComboId, QRect(10, 10, 182, 25));
        combo->AddItem(1, "Left Click");
        combo->AddItem(2, "Right Click");
        combo->AddItem(3, "Default Commands");
        combo->AddItem(11, "Scroll up");
        // The second argument is the id of the row the item hangs under, here "Default Commands";
        // Sub() looks the sub-menu up by the same 3.
        combo->AddSubItem(5, 3, "Dpi up");
        combo->AddSubItem(6, 3, "Dpi down");
        // Makes row 1 the starting highlight, from which the moves in the table are counted.
        combo->SetCurrent("Right Click", 2, 0);
        torvik::test::ShowWindow(window, QRect(100, 100, 400, 300));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // As the window system delivers keys: to the window, which hands them to the open pop-up.
    void Press(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
    // Dereferenced unchecked: it relies on the sub-items added in SetUp.
    CVixMenu& Sub() const { return *combo->Menu()->GetSubMenu(3); }
    std::vector<int> Chosen() const {
        std::vector<int> items;
        // The closing space keeps a longer id that merely starts with 1023 from matching.
        const std::string prefix = "sys " + std::to_string(kComboId) + " ";
        for (const std::string& line : window.log) {
            // Skips other messages, such as the "sys 2234 0" heard when the menu closes.
            if (line.starts_with(prefix)) {
                // "sys 1023 6" yields 6. std::stoi throws if no number follows the prefix.
                items.push_back(std::stoi(line.substr(prefix.size())));
            }
        }
        return items;
    }

    RecordingWindow window;
    CVixComboButton* combo = nullptr;
};

TEST_P(MenuKeys, KeysMoveOpenCloseAndChooseAsThePointerDoes) {
    const MenuCase& c = GetParam();
    // The menu is still shut, so this key goes to the button itself; only the later ones take the
    // way through the window.
    QTest::keyClick(combo, Qt::Key_Space);
    ASSERT_TRUE(combo->Menu()->isVisible());
    for (const Qt::Key key : c.keys) {
        Press(key);
    }
    const CVixMenu& top = *combo->Menu();
    // A shut menu counts as -1 whatever row it last highlighted.
    EXPECT_EQ(top.isVisible() ? top.Highlighted() : -1, c.topHighlight);
    EXPECT_EQ(Sub().isVisible() ? Sub().Highlighted() : -1, c.subHighlight);
    EXPECT_EQ(Chosen(), c.chosen);
    EXPECT_EQ(combo->Caption(), c.caption);
}

// Moves start from row 1 and wrap: three Downs give 2, 3, 0 and two Ups give 0, 3. For
// "ChoosingInTheSubMenu", Down reaches row 2, Right opens the sub-menu on its row 0, Down moves to
// 1, and Return reports 6 and shuts both levels. Letters search onward from the current row and
// wrap as well: S goes to 3, then L to 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeys,
    testing::Values(
        MenuCase{"OpensOnTheCurrentChoice", {}, 1, -1, {}, "Right Click"},
        MenuCase{"DownAndUp", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 2, -1, {}, "Right Click"},
        MenuCase{"DownWrapsToTheTop",
                 {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
                 0,
                 -1,
                 {},
                 "Right Click"},
        MenuCase{"UpWrapsToTheBottom", {Qt::Key_Up, Qt::Key_Up}, 3, -1, {}, "Right Click"},
        MenuCase{"EnterChooses", {Qt::Key_Up, Qt::Key_Return}, -1, -1, {1}, "Left Click"},
        MenuCase{"SpaceChooses", {Qt::Key_Space}, -1, -1, {2}, "Right Click"},
        MenuCase{"RightOpensTheSubMenu", {Qt::Key_Down, Qt::Key_Right}, 2, 0, {}, "Right Click"},
        MenuCase{"EnterOpensTheSubMenu", {Qt::Key_Down, Qt::Key_Return}, 2, 0, {}, "Right Click"},
        MenuCase{"RightOnAPlainRowDoesNothing", {Qt::Key_Right}, 1, -1, {}, "Right Click"},
        MenuCase{"ChoosingInTheSubMenu",
                 {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return},
                 -1,
                 -1,
                 {6},
                 "Dpi down"},
        MenuCase{"LeftClosesOneLevel",
                 {Qt::Key_Down, Qt::Key_Right, Qt::Key_Left},
                 2,
                 -1,
                 {},
                 "Right Click"},
        MenuCase{"EscapeClosesOneLevel",
                 {Qt::Key_Down, Qt::Key_Right, Qt::Key_Escape},
                 2,
                 -1,
                 {},
                 "Right Click"},
        MenuCase{"LeftOnTheTopMenuKeepsItOpen", {Qt::Key_Left}, 1, -1, {}, "Right Click"},
        MenuCase{"EscapeShutsTheTopMenu", {Qt::Key_Escape}, -1, -1, {}, "Right Click"},
        MenuCase{"ALetterJumpsToItsRow", {Qt::Key_S}, 3, -1, {}, "Right Click"},
        MenuCase{"TheLetterOfTheOnlyRowKeepsIt", {Qt::Key_R}, 1, -1, {}, "Right Click"},
        MenuCase{"ALetterWrapsRound", {Qt::Key_S, Qt::Key_L}, 0, -1, {}, "Right Click"},
        MenuCase{"OtherKeysDoNothing", {Qt::Key_Tab, Qt::Key_F5}, 1, -1, {}, "Right Click"}),
    [](const auto& info) { return std::string(info.param.name); });

// A choice made by keys passes the window's guard as a click's does: the window may refuse it.
TEST_F(MenuKeys, AChoiceByKeysMeetsTheWindowsGuard) {
    window.onSysCommand = [this](int wParam, qintptr) {
        if (wParam == kComboId) {
            // Set while the window is being told of the choice. The caption can stay as it was
            // only if the button informs the window first and changes its caption afterwards.
            combo->SetCaptionFollowsMenu(false);
        }
    };
    QTest::keyClick(combo, Qt::Key_Space);
    Press(Qt::Key_Up);
    Press(Qt::Key_Return);
    // The choice is still reported; only the caption is held back. Up went from row 1 to row 0,
    // whose id is 1.
    EXPECT_EQ(Chosen(), std::vector<int>{1});
    EXPECT_EQ(combo->Caption(), "Right Click") << "the window kept its caption";
    // Searched for anywhere in the log, so the test does not fix its order relative to the choice.
    EXPECT_TRUE(std::find(window.log.begin(), window.log.end(), "sys 2234 0") != window.log.end())
        << "the window heard the menu close";
}

// Opened on a choice inside "Default Commands", the highlight starts on the row leading to it.
TEST_F(MenuKeys, AChoiceInASubMenuHighlightsItsRow) {
    combo->SetCurrent("Dpi up", 5, 0);
    combo->OpenMenu();
    // Id 5 is not in the top menu, so the row of its parent, id 3, is expected: position 2.
    EXPECT_EQ(combo->Menu()->Highlighted(), 2);
}

} // namespace

namespace {

// A row without text stands between groups: the keys pass over it as the eye does.
TEST(MenuKeysSeparators, DownAndUpPassOverARowWithoutText) {
    RecordingWindow window;
    auto* combo = AddControl<CVixComboButton>(&window, kComboId, QRect(10, 10, 182, 25));
    combo->AddItem(1, "Left Click");
    // Takes up position 1, so the rows that can be highlighted are 0 and 2.
    combo->AddItem(20, "");
    combo->AddItem(2, "Right Click");
    combo->SetCurrent("Left Click", 1, 0);
    torvik::test::ShowWindow(window, QRect(100, 100, 400, 300));
    combo->OpenMenu();
    CVixMenu& menu = *combo->Menu();
    ASSERT_EQ(menu.Highlighted(), 0);
    // Sent to the menu itself, so this test needs no active window.
    QTest::keyClick(&menu, Qt::Key_Down);
    // From 0 past 1 to 2: the textless row still counts in the numbering. Up has to skip it in the
    // same way.
    EXPECT_EQ(menu.Highlighted(), 2);
    QTest::keyClick(&menu, Qt::Key_Up);
    EXPECT_EQ(menu.Highlighted(), 0);
}

} // namespace
