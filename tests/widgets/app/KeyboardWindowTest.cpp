/*
 * Opens the main window with the program's real pages, drives it with simulated keys and clicks,
 * and checks which page is shown and where the focus lands. The Tab test compares the ids visited
 * in a full round, forwards and backwards, with a list made of the window's own buttons wrapped
 * round the page's controls. The remaining tests switch pages by shortcut, Space or mouse click.
 * Each needs an active window, because keyboard focus depends on it.
 */
#include "KeyboardTestSupport.h"
#include "MainWindowFixture.h"
#include "app/MainWindowLayout.h"
#include "pages/CColorSettingsDlg.h"
#include "pages/CSensorDlg.h"
#include "skin/FocusRing.h"
#include "skin/buttons/CVixButton.h"

#include <QLineEdit>

using namespace torvik;
using namespace torvik::test;

namespace {

// The window's controls before and after the page in its Tab order.
std::vector<int> WindowFrame(const std::vector<int>& page) {
    // A walk starts on the first page button and notes the controls it reaches, so the list begins
    // with the second page button and closes with the first.
    std::vector<int> order;
    for (std::size_t i = 1; i < kPageButtons.size(); ++i) {
        order.push_back(kPageButtons[i].id);
    }
    // Each profile gives two stops, the menu button first. One index reads both arrays, so
    // kProfileMenuButtons needs at least as many entries as kProfileButtons.
    for (std::size_t i = 0; i < kProfileButtons.size(); ++i) {
        order.push_back(kProfileMenuButtons[i].id);
        order.push_back(kProfileButtons[i].id);
    }
    order.insert(order.end(), page.begin(), page.end());
    for (const PlacedControl& button : kBottomButtons) {
        order.push_back(button.id);
    }
    order.push_back(kPageButtons[0].id);
    return order;
}

struct PageOrder {
    const char* name;
    CRavoDlg::Page page;
    std::vector<int> controls;
};

void PrintTo(const PageOrder& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardWindow : public MainWindowTest {
protected:
    // The flag must be set before Open(), which copies it to the window ahead of Initialise(). In
    // an inactive window setFocus() takes effect only on activation, hence the wait.
    TestMainWindow& OpenActive() {
        realPages = true;
        TestMainWindow& main = Open();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        return main;
    }
    QWidget* Tab(TestMainWindow& main, int page) const {
        return FindControl(&main, kPageButtons[page].id);
    }
};

class TabOrder : public KeyboardWindow, public testing::WithParamInterface<PageOrder> {};

TEST_P(TabOrder, TabGoesOverTheWindowAndThePageInReadingOrder) {
    TestMainWindow& main = OpenActive();
    main.ShowPage(GetParam().page);
    Tab(main, CRavoDlg::MousePage)->setFocus(Qt::TabFocusReason);
    const std::vector<int> forward = WindowFrame(GetParam().controls);
    EXPECT_EQ(TabWalk(int(forward.size())), forward);

    // The forward round ended on the first tab, so the way back starts there too. That tab is
    // skipped at the front and added at the end: forward {b, c, a} gives back {c, b, a}.
    std::vector<int> back(forward.rbegin() + 1, forward.rend());
    back.push_back(kPageButtons[0].id);
    EXPECT_EQ(TabWalk(int(back.size()), true), back) << "Shift+Tab goes the other way";
}

std::vector<int> LightingOrder() {
    // Zones ON, OFF, Select; the four effects; shifting or fixed colour; the grid; R, G, B.
    std::vector<int> order{1027, 1028, 1029, 1043, 1049, 1055, 1061, 1062, 1063};
    for (const int cell : CColorSettingsDlg::kGridIds) {
        order.push_back(cell);
    }
    order.insert(order.end(), {1082, 1083, 1084});
    return order;
}

// An id repeated within a list is one control with several stops: 1022 three times on the sensor
// page means three stops before 1023. Between pages an id can be reused, as 1071 is in Macro and
// Support.
INSTANTIATE_TEST_SUITE_P(
    Pages, TabOrder,
    testing::Values(
        // Function1..6, double-click speed, wheel lines (acceleration level: off while
        // acceleration is), the four report rates, the acceleration switch.
        PageOrder{"Mouse",
                  CRavoDlg::MousePage,
                  {1012, 1021, 1022, 1023, 1024, 1025, 1014, 1015, 1028, 1027, 1029, 1030, 1040}},
        // Defined mode, angle snap, defined value, separate X/Y, the three thumbs of the X and
        // of the Y steps, Analyze Surface, pointer speed, lift-off distance.
        PageOrder{"Sensor",
                  CRavoDlg::SensorPage,
                  {1087, 1095, 1088, 1018, 1022, 1022, 1022, 1023, 1023, 1023, 1021, 1024, 1025}},
        PageOrder{"Lighting", CRavoDlg::LightingPage, LightingOrder()},
        // The list, New Macro, Delete, the events, the two recording switches, Start Record.
        PageOrder{"Macro", CRavoDlg::MacroPage, {1069, 1064, 1065, 1070, 1066, 1071, 1067}},
        // FAQ, Check for Updates, Online Support, Check Firmware.
        PageOrder{"Support", CRavoDlg::SupportPage, {1086, 1072, 1071, 1073}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PageKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    CRavoDlg::Page shown; // from the mouse page
};

void PrintTo(const PageKey& c, std::ostream* os) {
    *os << c.name;
}

class PageKeys : public KeyboardWindow, public testing::WithParamInterface<PageKey> {};

TEST_P(PageKeys, SwitchPagesAndTakeTheFocusAlong) {
    TestMainWindow& main = OpenActive();
    // The key is sent to a control inside the page, not to a tab, so the shortcut has to work from
    // there.
    QWidget* first = FindControl(main.Pages().PageAt(CRavoDlg::MousePage), 1012);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(main.Pages().ShownPage(), GetParam().shown);
    auto* tab = static_cast<CVixButton*>(Tab(main, GetParam().shown));
    EXPECT_TRUE(tab->IsSelected());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(main.Pages().PageAt(GetParam().shown)->isAncestorOf(focused))
        << "the focus went along to the shown page's first control";
}

// Qt reports Shift+Tab as Key_Backtab, hence that key for CtrlShiftTab. Both backward cases go
// from the mouse page to the support page, so the order wraps round.
INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeys,
    testing::Values(
        PageKey{"CtrlTab", Qt::Key_Tab, Qt::ControlModifier, CRavoDlg::SensorPage},
        PageKey{"CtrlPageDown", Qt::Key_PageDown, Qt::ControlModifier, CRavoDlg::SensorPage},
        PageKey{"CtrlShiftTab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
                CRavoDlg::SupportPage},
        PageKey{"CtrlPageUp", Qt::Key_PageUp, Qt::ControlModifier, CRavoDlg::SupportPage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardWindow, SpaceOnATabShowsItsPageAndEnterOrEscapeOnThePageDoNothing) {
    TestMainWindow& main = OpenActive();
    QWidget* tab = Tab(main, CRavoDlg::SensorPage);
    tab->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tab, Qt::Key_Space);
    ASSERT_EQ(main.Pages().ShownPage(), CRavoDlg::SensorPage);
    EXPECT_TRUE(tab->hasFocus()) << "the focus stays on the tab";

    QWidget* speed =
        FindControl(main.Pages().PageAt(CRavoDlg::SensorPage), CSensorDlg::kPointSpeedId);
    speed->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(speed, key);
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(speed->hasFocus());
        EXPECT_EQ(main.Pages().ShownPage(), CRavoDlg::SensorPage);
    }
    // TestMainWindow counts calls of EndProgram() without ending anything by default, so a request
    // would show here even with the window still visible.
    EXPECT_EQ(main.endRequests, 0);
}

// A mouse user switching pages with the focus in a field sees no focus ring on the page shown.
TEST_F(KeyboardWindow, AClickedTabMovesTheFocusWithoutARing) {
    TestMainWindow& main = OpenActive();
    main.ShowPage(CRavoDlg::SensorPage);
    auto* definedValue = qobject_cast<QLineEdit*>(
        FindControl(main.Pages().PageAt(CRavoDlg::SensorPage), CSensorDlg::kDefinedValueId));
    QTest::mouseClick(definedValue, Qt::LeftButton);
    ASSERT_TRUE(definedValue->hasFocus());

    QWidget* mousePage = main.Pages().PageAt(CRavoDlg::MousePage);
    QWidget* first = FindControl(mousePage, 1012);
    // Taken while the focus is still in the sensor page's field. After the click the same control
    // has the focus but must match this picture exactly; a ring would make the two differ.
    const QImage unfocused = first->grab().toImage();
    QTest::mouseClick(Tab(main, CRavoDlg::MousePage), Qt::LeftButton);
    ASSERT_EQ(main.Pages().ShownPage(), CRavoDlg::MousePage);
    EXPECT_TRUE(first->hasFocus()) << "the shown page's first control";
    EXPECT_EQ(first->grab().toImage(), unfocused);
}

} // namespace
