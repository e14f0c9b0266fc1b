#include "KeyboardTestSupport.h"
#include "PopupTestSupport.h"

#include <QKeyEvent>

using namespace torvik;
using namespace torvik::test;

namespace {

constexpr int kStays = 0;   // the pop-up stays open
constexpr int kHidden = -1; // no such button in this kind

enum class Action { Enter, Escape, CloseCommand, OkButton, CancelButton, CloseButton };
constexpr Action kActions[] = {Action::Enter,    Action::Escape,       Action::CloseCommand,
                               Action::OkButton, Action::CancelButton, Action::CloseButton};

// What each action ends the pop-up with, in the order of kActions.
struct EndingCase {
    PopupKind kind;
    int results[std::size(kActions)];
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << PopupNumber(c.kind);
}

class PopupEnding : public PopupTest, public testing::WithParamInterface<EndingCase> {};

void Act(CPopDlg& popup, Action action) {
    switch (action) {
    case Action::Enter:
        QTest::keyClick(&popup, Qt::Key_Return);
        break;
    case Action::Escape:
        QTest::keyClick(&popup, Qt::Key_Escape);
        break;
    case Action::CloseCommand:
        popup.close();
        break;
    case Action::OkButton:
        Click(popup, CPopDlg::kOkId);
        break;
    case Action::CancelButton:
        Click(popup, CPopDlg::kCancelId);
        break;
    case Action::CloseButton:
        Click(popup, CPopDlg::kCloseId);
        break;
    }
}

TEST_P(PopupEnding, EachActionEndsThePopupAsItsKindSays) {
    const EndingCase& c = GetParam();
    for (std::size_t i = 0; i < std::size(kActions); ++i) {
        SCOPED_TRACE("action " + std::to_string(i));
        const int expected = c.results[i];
        CPopDlg popup(c.kind, nullptr);
        popup.show();
        if (expected == kHidden) {
            EXPECT_TRUE(FindControl(&popup, CPopDlg::kCancelId)->isHidden());
            continue;
        }
        warnings.clear();
        Act(popup, kActions[i]);
        if (expected == kStays) {
            EXPECT_TRUE(popup.isVisible());
        } else {
            EXPECT_FALSE(popup.isVisible());
            EXPECT_EQ(popup.result(), expected);
        }
        // Kind 152 has no link here: its OK finds no mouse, says so and stays.
        const bool mouseSearched = c.kind == PopupKind::SurfaceAnalysisStart && expected == kStays;
        ASSERT_EQ(warnings.size(), mouseSearched ? 1u : 0u);
        if (mouseSearched) {
            EXPECT_EQ(warnings[0].text, kMouseNotFound);
            EXPECT_EQ(warnings[0].owner, &popup);
        }
    }
}

// Enter, Escape, close command, OK, Cancel, Close.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PopupEnding,
    testing::Values(EndingCase{PopupKind::LeftClickWarning, {1, 2, 2, 1, kHidden, 2}},
                    EndingCase{PopupKind::DeleteMacro, {1, 2, 2, 1, 2, 2}},
                    EndingCase{PopupKind::SurfaceAnalysisStart, {kStays, 2, 2, kStays, 2, 2}},
                    // OK (and so Enter) waits for the end of the countdown.
                    EndingCase{PopupKind::SurfaceAnalysisCountdown, {kStays, 2, 2, kStays, 2, 2}},
                    EndingCase{PopupKind::SurfaceAnalysisDone, {1, 2, 2, 1, kHidden, 2}},
                    EndingCase{PopupKind::ResetWarning, {1, 2, 2, 1, 2, 2}},
                    // The key capture ends only by its buttons.
                    EndingCase{PopupKind::AssignKey, {kStays, kStays, kStays, 1, 2, 2}}),
    [](const auto& info) { return std::to_string(PopupNumber(info.param.kind)); });

} // namespace

namespace {

// With the pop-up active, keys go where the keyboard user has put the focus.
class PopupFocus : public PopupTest, public testing::WithParamInterface<PopupKind> {};

TEST_P(PopupFocus, TabReachesEveryButtonAndEnterPressesTheFocusedOne) {
    for (const auto& [tabs, key, result] :
         {std::tuple{0, Qt::Key_Return, CPopDlg::kResultOk},
          std::tuple{1, Qt::Key_Return, CPopDlg::kResultCancel},
          std::tuple{2, Qt::Key_Space, CPopDlg::kResultCancel},
          std::tuple{0, Qt::Key_Escape, CPopDlg::kResultCancel}}) {
        CPopDlg popup(GetParam(), nullptr);
        popup.show();
        popup.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
        FindControl(&popup, CPopDlg::kCloseId)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(TabWalk(3),
                  (std::vector<int>{CPopDlg::kOkId, CPopDlg::kCancelId, CPopDlg::kCloseId}))
            << "round OK, Cancel and Close";
        TabWalk(tabs + 1);
        PressOnFocus(key);
        EXPECT_FALSE(popup.isVisible()) << tabs << " " << key;
        EXPECT_EQ(popup.result(), result) << tabs << " " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PopupFocus,
                         testing::Values(PopupKind::DeleteMacro, PopupKind::ResetWarning),
                         [](const auto& info) { return std::to_string(PopupNumber(info.param)); });

} // namespace

namespace {

struct FirstKeyCase {
    PopupKind kind;
    Qt::Key key;
    int result; // kStays: the pop-up stays open
};

void PrintTo(const FirstKeyCase& c, std::ostream* os) {
    *os << PopupNumber(c.kind) << " " << c.key;
}

class PopupFirstKey : public PopupTest, public testing::WithParamInterface<FirstKeyCase> {};

// Until Tab moves them to a button the keys are the pop-up's: Enter is its OK, with OK's guard,
// and Escape its Cancel.
TEST_P(PopupFirstKey, TheKeysStartOnThePopupItself) {
    const FirstKeyCase& c = GetParam();
    CPopDlg popup(c.kind, nullptr);
    popup.show();
    popup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    PressOnFocus(c.key);
    if (c.result == kStays) {
        EXPECT_TRUE(popup.isVisible());
    } else {
        EXPECT_FALSE(popup.isVisible());
        EXPECT_EQ(popup.result(), c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PopupFirstKey,
    testing::Values(FirstKeyCase{PopupKind::DeleteMacro, Qt::Key_Return, CPopDlg::kResultOk},
                    FirstKeyCase{PopupKind::DeleteMacro, Qt::Key_Escape, CPopDlg::kResultCancel},
                    FirstKeyCase{PopupKind::LeftClickWarning, Qt::Key_Return, CPopDlg::kResultOk},
                    // OK waits for the countdown's end; Cancel is not pressed in its place.
                    FirstKeyCase{PopupKind::SurfaceAnalysisCountdown, Qt::Key_Return, kStays},
                    FirstKeyCase{PopupKind::SurfaceAnalysisCountdown, Qt::Key_Escape,
                                 CPopDlg::kResultCancel}),
    [](const auto& info) {
        return std::to_string(PopupNumber(info.param.kind)) +
               (info.param.key == Qt::Key_Return ? "Enter" : "Escape");
    });

} // namespace
