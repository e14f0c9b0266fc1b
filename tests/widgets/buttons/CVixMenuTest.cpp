/*
 * Drives the skin's pop-up menus with simulated mouse input and checks their layout, drawing and
 * the messages their owner window logs. The fixture builds one menu with sub-menus; a test opens
 * it with Open or OpenDefaults, aims at a row with RowOf and RowPoint, and compares the owner's
 * log with expected strings. The order in that log matters as much as its content, because closing
 * and choosing are told separately. Tests that need only part of a log clear it first. The last
 * tests build menus of their own, for third-level items and for the second menu class.
 */
#include "skin/buttons/CVixMenu.h"

#include "ButtonTestSupport.h"

#include <QCursor>
#include <QFontMetrics>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace torvik;
using namespace torvik::test;

namespace {

constexpr int kMenuId = 77;
constexpr int kDefaultCommands = 255;
constexpr int kScrollUp = 11;
constexpr int kRecordMacro = 14;
// What the owner logs when one menu closes.
const std::vector<std::string> kClosing{"sys 2234 1", "sys 2234 0"};
// What the owner logs when a menu and its open sub-menu close together. Both lines ending in 1
// come before both ending in 0, so this differs from kClosing twice, which two separate closings
// would give.
const std::vector<std::string> kChainClosing{"sys 2234 1", "sys 2234 1", "sys 2234 0",
                                             "sys 2234 0"};

// A point 30 pixels into the row at half its height: the rectangle {1, 4, 165, 19} gives (31, 11).
// A row of -1 from RowOf becomes a huge index, and at() throws instead of reading past the items.
QPoint RowPoint(const SkinMenuBase& menu, int row) {
    const ItemRect& r = menu.Items().at(static_cast<std::size_t>(row)).rect;
    return {r.left + 30, (r.top + r.bottom) / 2};
}

// Row numbers follow the order of adding and are not the ids: in the fixture's menu id 11 is row
// 4. Gives -1 for an unknown id.
int RowOf(const SkinMenuBase& menu, int id) {
    for (std::size_t i = 0; i < menu.Items().size(); ++i) {
        if (menu.Items()[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes the first list by value, so the shared constants can be passed without being changed.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The 8 extra pixels of height leave 4 above the first row, so row 2 with 15-pixel text starts at
// 4 + 2 * 15 = 34. One row's bottom equals the next row's top; exclusive edges keep a point from
// being in both.
TEST(MenuLayout, RowsAndHeightFollowTheTextHeight) {
    EXPECT_EQ(MenuHeight(8, 15), 8 * 15 + 8);
    EXPECT_EQ(MenuHeight(1, 17), 25);
    EXPECT_EQ(MenuItemRect(0, 15, 165), (ItemRect{1, 4, 165, 19}));
    EXPECT_EQ(MenuItemRect(2, 15, 165), (ItemRect{1, 34, 165, 49}));
    EXPECT_TRUE(MenuItemRect(0, 15, 165).Contains(QPoint(1, 4)));
    EXPECT_FALSE(MenuItemRect(0, 15, 165).Contains(QPoint(165, 4))) << "right edge exclusive";
    EXPECT_FALSE(MenuItemRect(0, 15, 165).Contains(QPoint(10, 19))) << "bottom edge exclusive";

    const QSize size(100, 40);
    // The anchor names the menu's corner that is put at the point. The bottom anchors subtract the
    // height (200 - 40 = 160), and BottomRight subtracts the width too (300 - 100 = 200).
    EXPECT_EQ(MenuOrigin(MenuAnchor::TopLeft, QPoint(300, 200), size), QPoint(300, 200));
    EXPECT_EQ(MenuOrigin(MenuAnchor::BottomLeft, QPoint(300, 200), size), QPoint(300, 160));
    EXPECT_EQ(MenuOrigin(MenuAnchor::BottomRight, QPoint(300, 200), size), QPoint(200, 160));
}

// The function menu of a mouse button: a "Default Commands" sub-menu, ordinary rows and the
// macro row. A shown widget away from the menus takes presses "elsewhere".
class FunctionMenu : public testing::Test {
protected:
    void SetUp() override {
        // Parks the pointer away from where the menus open, so that no row is hovered until a test
        // moves it there.
        QCursor::setPos(QPoint(1, 1));
        ShowWindow(elsewhere, QRect(20, 20, 100, 100));
        // Only the width of 180 lasts; the height of 10 is replaced when ShowAt lays out the rows.
        menu = new CVixMenu("menu", QRect(0, 0, 180, 10), &owner, kMenuId);
        const std::vector<std::pair<int, QString>> top{{kDefaultCommands, "Default Commands"},
                                                       {9, "Profile switch up"},
                                                       {10, "Profile switch down"},
                                                       {8, "Profile switch roll"},
                                                       {kScrollUp, "Scroll up"},
                                                       {12, "Scroll down"},
                                                       {13, "Single key assign..."},
                                                       {kRecordMacro, "Assign record macro"},
                                                       {15, "Disable Button"}};
        for (const auto& [id, text] : top) {
            menu->AddItem(id, text);
        }
        // The sub-menu can be fetched and sized before it has any items. Its width of 100 is kept,
        // while its height follows from the rows.
        menu->GetSubMenu(kDefaultCommands)->setGeometry(0, 0, 100, 20);
        const std::vector<std::pair<int, QString>> defaults{
            {0, "Left Click"}, {1, "Right Click"}, {2, "Scroll Click"}, {3, "Forward"},
            {4, "Back"},       {5, "Dpi up"},      {6, "Dpi down"},     {7, "Dpi roll"}};
        for (const auto& [id, text] : defaults) {
            menu->AddSubItem(id, kDefaultCommands, text);
        }
        defaultsMenu = menu->GetSubMenu(kDefaultCommands);
    }

    void Open() {
        menu->ShowAt(MenuAnchor::TopLeft, 400, 200);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    }
    // Relies on "Default Commands" having been added first, as row 0. Visibility is checked
    // straight after the move, so the sub-menu has to open while the move is handled, not after a
    // delay.
    void OpenDefaults() {
        Open();
        QTest::mouseMove(menu, RowPoint(*menu, 0));
        ASSERT_TRUE(defaultsMenu->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(defaultsMenu));
    }
    // Measured from the menu's own font, so the expected sizes hold with whatever font the test
    // machine has.
    int TextHeight() const { return QFontMetrics(menu->MenuFont()).height(); }

    PressSurface elsewhere;
    RecordingWindow owner;
    CVixMenu* menu = nullptr; // owned by owner
    // Fetched once in SetUp. It stays valid through a test because clearing a menu's items keeps
    // the sub-menu windows.
    CVixMenu* defaultsMenu = nullptr;
};

TEST_F(FunctionMenu, ShowAtLaysOutFromTheFontAndKeepsTheWidth) {
    Open();
    EXPECT_EQ(menu->pos(), QPoint(400, 200));
    EXPECT_EQ(menu->size(), QSize(180, MenuHeight(9, TextHeight())));
    // Rows end 15 pixels before the menu's right side, which leaves room for the sub-menu arrow:
    // 180 - 15 = 165.
    EXPECT_EQ(menu->Items().at(4).rect, MenuItemRect(4, TextHeight(), 180 - 15));
    EXPECT_EQ(menu->Highlighted(), -1);

    menu->Close();
    menu->ShowAt(MenuAnchor::BottomRight, 700, 500);
    // QRect's bottomRight() is the last pixel inside, so a menu that ends at (700, 500) reports
    // (699, 499). In the BottomLeft case below only the bottom is one less, as the left edge is
    // itself inside.
    EXPECT_EQ(menu->geometry().bottomRight(), QPoint(699, 499)) << "corner at the point";
    menu->Close();
    menu->ShowAt(MenuAnchor::BottomLeft, 700, 500);
    EXPECT_EQ(menu->geometry().bottomLeft(), QPoint(700, 499));
}

TEST_F(FunctionMenu, EightDefaultCommandsMakeItsSubMenuEightRowsHigh) {
    OpenDefaults();
    EXPECT_EQ(defaultsMenu->height(), 8 * TextHeight() + 8);
    EXPECT_EQ(defaultsMenu->width(), 100);
}

// ShowAt on a menu without rows does nothing at all: the owner does not hear of a closing either.
TEST_F(FunctionMenu, MenuWithoutItemsIsNeverShown) {
    CVixMenu* macros = menu->GetSubMenu(kRecordMacro);
    macros->ShowAt(MenuAnchor::TopLeft, 400, 200);
    EXPECT_FALSE(macros->isVisible());
    EXPECT_TRUE(owner.log.empty());
}

TEST_F(FunctionMenu, HoveringASubMenuRowOpensItLevelWithTheRow) {
    OpenDefaults();
    const ItemRect& row = menu->Items().front().rect;
    // The sub-menu overlaps its parent by 5 pixels and starts 5 above the row. With the menu at
    // (400, 200), 180 wide, and the row's top at 4, that is (575, 199).
    EXPECT_EQ(defaultsMenu->pos(), QPoint(menu->x() + menu->width() - 5, menu->y() + row.top - 5));
    EXPECT_EQ(menu->Highlighted(), 0);
    EXPECT_EQ(defaultsMenu->Highlighted(), -1);
    EXPECT_TRUE(owner.log.empty()) << "opening tells nobody";

    // Reaching another row closes just the sub-menu, so the owner logs a single closing and the
    // parent stays open.
    QTest::mouseMove(menu, RowPoint(*menu, RowOf(*menu, kScrollUp)));
    EXPECT_FALSE(defaultsMenu->isVisible());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->Highlighted(), RowOf(*menu, kScrollUp));
    EXPECT_EQ(owner.log, kClosing);
}

TEST_F(FunctionMenu, HoveringRowsHighlightsThemInTheHighlightColour) {
    Open();
    const int row = RowOf(*menu, kScrollUp);
    QTest::mouseMove(menu, RowPoint(*menu, row));
    ASSERT_EQ(menu->Highlighted(), row);
    const QImage shown = menu->grab().toImage();
    // ItemRect's right and bottom are exclusive, while QRect built from two points includes the
    // second one, hence the - 1. Without it the area would take in pixels of the next row.
    const auto rowArea = [&](int i) {
        const ItemRect& r = menu->Items().at(static_cast<std::size_t>(i)).rect;
        return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    };
    const QColor highlight = QColor::fromRgba(SkinMenuBase::kHighlightColor);
    const QColor text = QColor::fromRgba(SkinMenuBase::kTextColor);
    // The highlight replaces the text colour within the row; it is not added to it. So each of the
    // two rows must show one colour and lack the other.
    EXPECT_TRUE(HasPixel(shown, rowArea(row), highlight));
    EXPECT_FALSE(HasPixel(shown, rowArea(row), text));
    EXPECT_TRUE(HasPixel(shown, rowArea(row + 1), text));
    EXPECT_FALSE(HasPixel(shown, rowArea(row + 1), highlight));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white)) << "frame";
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::black)) << "background";

    // The arrow of the row that opens a non-empty sub-menu, near its right end.
    const ItemRect& first = menu->Items().front().rect;
    // A strip 5 pixels wide that begins where the row's rectangle ends, at x = 165, and leaves out
    // 5 pixels at the top and bottom of the row.
    const QRect arrow(first.right + 10 - 10, first.top + 5, 5, first.bottom - first.top - 10);
    EXPECT_TRUE(HasPixel(shown, arrow, text));
    const ItemRect& second = menu->Items().at(1).rect;
    // The same strip moved down to the second row, which opens no sub-menu and so must have no
    // arrow.
    EXPECT_FALSE(HasPixel(shown, arrow.translated(0, second.top - first.top), text));
}

enum class PressAt { Elsewhere, ParentRow, ParentFrame, SubMenuRow };

struct PressCase {
    const char* name;
    PressAt where;
    // Whether the press is expected to close both menus; if not, both must stay open.
    bool closes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class PressWhileSubMenuOpen : public FunctionMenu, public testing::WithParamInterface<PressCase> {};

// The checks stand between press and release, so it is the press alone that closes the chain. A
// press on a row logs nothing yet, because a row is chosen on release.
TEST_P(PressWhileSubMenuOpen, ClosesTheChainOnlyFromOutside) {
    const PressCase& c = GetParam();
    OpenDefaults();
    QWidget* target = nullptr;
    QPoint point;
    switch (c.where) {
    case PressAt::Elsewhere:
        target = &elsewhere;
        point = QPoint(50, 50);
        break;
    case PressAt::ParentRow:
        // The row that opened the sub-menu: the pointer reaching any other row would close it.
        target = menu;
        point = RowPoint(*menu, RowOf(*menu, kDefaultCommands));
        break;
    // (0, 1) is inside the menu's window but left of and above the first row, which starts at (1,
    // 4). Such a press counts as outside and closes the chain.
    case PressAt::ParentFrame:
        target = menu;
        point = QPoint(0, 1);
        break;
    case PressAt::SubMenuRow:
        target = defaultsMenu;
        point = RowPoint(*defaultsMenu, 3);
        break;
    }
    PressThroughWindow(*target, point);
    EXPECT_EQ(menu->isVisible(), !c.closes);
    EXPECT_EQ(defaultsMenu->isVisible(), !c.closes);
    EXPECT_EQ(owner.log, c.closes ? kChainClosing : std::vector<std::string>{});
    // Released on the frame, where a release chooses nothing ((0, 0) would mean the centre).
    ReleaseThroughWindow(*target, QPoint(0, 1));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Menus, PressWhileSubMenuOpen,
    testing::Values(PressCase{"Elsewhere", PressAt::Elsewhere, true},
                    PressCase{"OnTheParentMenu", PressAt::ParentRow, false},
                    PressCase{"OnTheParentMenusFrame", PressAt::ParentFrame, true},
                    PressCase{"OnTheSubMenu", PressAt::SubMenuRow, false}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

// A sub-menu that closes must not end its parent's watch for presses elsewhere. The log is cleared
// after the sub-menu's own closing, so that only the parent's is compared.
TEST_F(FunctionMenu, PressElsewhereClosesAfterASubMenuCameAndWent) {
    OpenDefaults();
    QTest::mouseMove(menu, RowPoint(*menu, RowOf(*menu, kScrollUp)));
    ASSERT_FALSE(defaultsMenu->isVisible());
    owner.log.clear();

    ClickThroughWindow(elsewhere, QPoint(50, 50));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(owner.log, kClosing);

    owner.log.clear();
    ClickThroughWindow(elsewhere, QPoint(50, 50));
    EXPECT_TRUE(owner.log.empty()) << "a closed menu no longer watches presses";
    Open();
    ClickThroughWindow(elsewhere, QPoint(50, 50));
    EXPECT_FALSE(menu->isVisible()) << "showing it again watches again";
}

// Counts the presses and releases that reach it.
class CountingSurface : public QWidget {
public:
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent* /*event*/) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent* /*event*/) override { ++releases; }
};

// The press already closes the menu, yet the release that follows must be kept from the other
// window too; otherwise that window would get a release without a press.
TEST_F(FunctionMenu, TheClickThatClosesTheMenuReachesNothingElse) {
    CountingSurface other;
    ShowWindow(other, QRect(20, 140, 100, 100));
    Open();
    ClickThroughWindow(other, QPoint(50, 50));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(other.presses + other.releases, 0);

    ClickThroughWindow(other, QPoint(50, 50));
    EXPECT_EQ(other.presses, 1) << "the next click is the window's again";
    EXPECT_EQ(other.releases, 1);
}

TEST_F(FunctionMenu, ClosedByTheWindowSystemTheChainClosesAndTells) {
    OpenDefaults();
    // This is the widget's plain close(), not the menu's Close(), and it is called on the
    // sub-menu. It must still take the parent along and log the same as a press elsewhere.
    defaultsMenu->close(); // as Wayland's compositor does on a click in another program
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(defaultsMenu->isVisible());
    EXPECT_EQ(owner.log, kChainClosing);
}

TEST_F(FunctionMenu, ChoosingARowClosesTheMenuThenTellsTheOwner) {
    Open();
    ClickThroughWindow(*menu, RowPoint(*menu, RowOf(*menu, kScrollUp)));
    EXPECT_FALSE(menu->isVisible());
    // The message carries the menu's id, then the row's id. PressedId still gives the choice once
    // the menu has closed.
    EXPECT_EQ(owner.log, Concat(kClosing, {"sys 77 11"}));
    EXPECT_EQ(menu->PressedId(), kScrollUp);
}

TEST_F(FunctionMenu, ChoosingInASubMenuClosesTheChainAndReportsTheSubMenusId) {
    OpenDefaults();
    ClickThroughWindow(*defaultsMenu, RowPoint(*defaultsMenu, 5));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(defaultsMenu->isVisible());
    // The first number is the sub-menu's id, 255, not the top menu's 77, so the owner can tell
    // which menu the row was in.
    EXPECT_EQ(owner.log, Concat(kChainClosing, {"sys 255 5"}));
}

// The added macro gives the second row a non-empty sub-menu as well. Clicking either row leaves
// the menu open and sends no choice.
TEST_F(FunctionMenu, RowOpeningANonEmptySubMenuCannotBeChosen) {
    menu->AddSubItem(16, kRecordMacro, "Macro 1");
    Open();
    for (int id : {kDefaultCommands, kRecordMacro}) {
        ClickThroughWindow(*menu, RowPoint(*menu, RowOf(*menu, id)));
        EXPECT_TRUE(menu->isVisible()) << id;
    }
    EXPECT_EQ(owner.log, kClosing) << "only \"Default Commands\" closing as the pointer moved on";
}

// Having a sub-menu window is not enough to make a row unchoosable; the sub-menu must have items.
// Here it is empty, so id 14 is reported like any other row.
TEST_F(FunctionMenu, MacroRowWithoutEverAMacroIsAnOrdinaryRow) {
    menu->GetSubMenu(kRecordMacro)->ClearItems(); // the page's rebuild with no macros
    Open();
    ClickThroughWindow(*menu, RowPoint(*menu, RowOf(*menu, kRecordMacro)));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(owner.log, Concat(kClosing, {"sys 77 14"}));
}

TEST_F(FunctionMenu, SystemCommandToTheMenuGoesToTheOwnerAndClosesIt) {
    Open();
    SendSysCommand(menu, 5, 6);
    EXPECT_FALSE(menu->isVisible());
    // The command is passed on before the menu closes, the reverse of the order when a row is
    // chosen.
    EXPECT_EQ(owner.log, Concat({"sys 5 6"}, kClosing));
}

// One search from the top menu finds an id at either level: 11 is its own row, 5 is under "Default
// Commands" and 16 under the macro row.
TEST_F(FunctionMenu, ItemsAreFoundThroughTheSubMenus) {
    menu->AddSubItem(16, kRecordMacro, "Macro 1");
    const std::vector<std::pair<int, QString>> expected{
        {kScrollUp, "Scroll up"}, {5, "Dpi up"}, {16, "Macro 1"}};
    for (const auto& [id, text] : expected) {
        const MenuItem* item = menu->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->text, text);
    }
    EXPECT_EQ(menu->FindItem(99), nullptr);
    EXPECT_TRUE(menu->FindItem(kRecordMacro)->hasSubMenu);
    EXPECT_FALSE(menu->FindItem(kScrollUp)->hasSubMenu);
}

// The first item with an id wins and keeps its text. An unknown parent gets neither an item nor a
// new sub-menu, unlike TextWidth, which makes the one it misses.
TEST_F(FunctionMenu, RepeatedIdsAndUnknownParentsAddNothing) {
    menu->AddItem(kScrollUp, "Again");
    EXPECT_EQ(menu->Items().size(), 9u);
    EXPECT_EQ(menu->FindItem(kScrollUp)->text, "Scroll up");

    const std::size_t subMenus = menu->SubMenus().size();
    menu->AddSubItem(40, 999, "Orphan");
    EXPECT_EQ(menu->FindItem(40), nullptr);
    EXPECT_EQ(menu->SubMenus().size(), subMenus);

    menu->AddSubItem(16, kRecordMacro, "Macro 1");
    menu->AddSubItem(16, kRecordMacro, "Macro 1 again");
    EXPECT_EQ(menu->GetSubMenu(kRecordMacro)->Items().size(), 1u);
}

// Clearing removes the rows only. The window keeps its address, id, parent and owner, so pointers
// to it survive a rebuild of its items.
TEST_F(FunctionMenu, ClearedItemsLeaveTheSubMenuWindows) {
    menu->AddSubItem(16, kRecordMacro, "Macro 1");
    CVixMenu* macros = menu->GetSubMenu(kRecordMacro);
    macros->ClearItems();
    EXPECT_TRUE(macros->Items().empty());
    EXPECT_EQ(menu->GetSubMenu(kRecordMacro), macros);
    EXPECT_EQ(macros->ParentMenu(), menu);
    EXPECT_EQ(macros->Id(), kRecordMacro);
    EXPECT_EQ(macros->Owner(), &owner) << "sub-menus report to their parent's owner";
}

TEST_F(FunctionMenu, TextWidthIsTheWidestRowOfThatMenu) {
    const QFontMetrics metrics(menu->MenuFont());
    // Works out the expected width independently, from the menu's own rows without those of its
    // sub-menus.
    const auto widest = [&](const SkinMenuBase& of) {
        int width = 0;
        for (const MenuItem& item : of.Items()) {
            width = std::max(width, metrics.horizontalAdvance(item.text));
        }
        return width;
    };
    menu->AddSubItem(16, kRecordMacro, "A macro with a longer name than any command");
    EXPECT_EQ(menu->TextWidth(kDefaultCommands), widest(*defaultsMenu));
    EXPECT_EQ(menu->TextWidth(kMenuId), widest(*menu));
    EXPECT_EQ(menu->TextWidth(kRecordMacro),
              metrics.horizontalAdvance("A macro with a longer name than any command"));
    EXPECT_GT(menu->TextWidth(kRecordMacro), menu->TextWidth(kMenuId));

    const std::size_t subMenus = menu->SubMenus().size();
    EXPECT_EQ(menu->TextWidth(500), 0) << "a missing sub-menu is made, without items";
    ASSERT_EQ(menu->SubMenus().size(), subMenus + 1);
    EXPECT_EQ(menu->SubMenus().back()->Id(), 500);
}

// AddSubSubItem looks for its parent, here 7, in the sub-menu of item 3. Until item 3 exists the
// call adds nothing.
TEST(EditorMenu, ThirdLevelItemsGoUnderItemThree) {
    RecordingWindow owner;
    auto* menu = new CVixMenu("menu", QRect(0, 0, 170, 20), &owner, 5);
    menu->AddSubSubItem(30, 3, "Too early"); // no item 3 yet
    EXPECT_EQ(menu->FindItem(30), nullptr);
    menu->AddItem(3, "Insert mouse event");
    menu->AddSubItem(7, 3, "Left button");
    menu->AddSubSubItem(30, 7, "Down");
    CVixMenu* second = menu->GetSubMenu(3);
    const CVixMenu* third = second->GetSubMenu(7);
    ASSERT_EQ(third->Items().size(), 1u);
    EXPECT_EQ(third->Items().front().text, "Down");
    EXPECT_EQ(third->ParentMenu(), second);
    EXPECT_TRUE(second->Items().front().hasSubMenu);
    // Compares addresses: the search goes down two levels and returns the stored item itself, not
    // a copy.
    EXPECT_EQ(menu->FindItem(30), &third->Items().front());
}

struct ChoiceCase {
    const char* name;
    // Chooses the class under test: CZUMMenu when true, CVixMenu when false.
    bool zum;
    std::vector<std::string> expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class FlatMenuChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(FlatMenuChoice, OwnerHearsTheChoiceInTheClassesOrder) {
    QCursor::setPos(QPoint(1, 1));
    RecordingWindow owner;
    // Declared after owner, so it is destroyed first and leaves its Qt parent before that deletes
    // its children. The other order would delete the menu twice.
    std::unique_ptr<SkinMenuBase> menu;
    if (GetParam().zum) {
        menu = std::make_unique<CZUMMenu>("menu", QRect(0, 0, 55, 10), &owner, kMenuId);
    } else {
        menu = std::make_unique<CVixMenu>("menu", QRect(0, 0, 55, 10), &owner, kMenuId);
    }
    for (int value = 0; value < 16; ++value) {
        menu->AddItem(value, QString::number(value));
    }
    menu->ShowAt(MenuAnchor::TopLeft, 400, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    // CZUMMenu's rows use the full width of 55; CVixMenu's stop 15 short, at 40. The click at x =
    // 20 is inside both.
    EXPECT_EQ(menu->Items().front().rect.right, GetParam().zum ? 55 : 40);

    ClickThroughWindow(*menu, QPoint(20, menu->Items()[7].rect.top + 2));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(owner.log, GetParam().expected);
}

// CVixMenu closes and then reports the choice; CZUMMenu reports first and closes afterwards.
INSTANTIATE_TEST_SUITE_P(
    Menus, FlatMenuChoice,
    testing::Values(ChoiceCase{"CVixMenu", false, Concat(kClosing, {"sys 77 7"})},
                    ChoiceCase{"CZUMMenu", true, Concat({"sys 77 7"}, kClosing)}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST(ZumMenu, HasNoBottomRightAnchor) {
    RecordingWindow owner;
    CZUMMenu menu("menu", QRect(10, 10, 55, 10), &owner, kMenuId);
    menu.AddItem(0, "0");
    menu.ShowAt(MenuAnchor::BottomRight, 700, 500);
    // The anchor is not applied, so the position from the constructor's rectangle stays.
    EXPECT_EQ(menu.pos(), QPoint(10, 10)) << "stays where it was";
    menu.ShowAt(MenuAnchor::BottomLeft, 700, 500);
    EXPECT_EQ(menu.geometry().bottomLeft(), QPoint(700, 499));
    menu.Close();
}

} // namespace
