#include "PopupTestSupport.h"
#include "pages/keys/KeyReachNotice.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/lists/CVixStatic.h"

using namespace torvik;
using namespace torvik::test;

namespace {

constexpr int kSingleKey = 13;

struct KeyEvent {
    int virtualKey;
    bool released;
};

// A function button that showed something else before the capture; the page has just let its
// menu choice through, so its caption would follow the menu.
class KeyCapture : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        combo.SetCurrent("Scroll up", 11, 0);
        popup.SetTargetCombo(&combo);
        popup.show();
    }
    QString ShownName() const { return Find<CVixStatic>(popup, CPopDlg::kTimeId)->GetText(); }
    void ExpectComboUnchanged() const {
        EXPECT_EQ(combo.Caption(), "Scroll up");
        EXPECT_EQ(combo.CurrentFunction(), 11);
        EXPECT_EQ(combo.CurrentParam(), 0);
    }

    CVixComboButton combo;
    CPopDlg popup{PopupKind::AssignKey, nullptr};
};

struct CaptureCase {
    const char* name;
    std::vector<KeyEvent> keys;
    const char* shown;
    int code;
};

void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyCaptureOk : public KeyCapture, public testing::WithParamInterface<CaptureCase> {};

TEST_P(KeyCaptureOk, TheLastKeyEventGoesToTheCombo) {
    const CaptureCase& c = GetParam();
    ASSERT_TRUE(hooks.Installed());
    for (const KeyEvent& key : c.keys) {
        hooks.Key(key.virtualKey, key.released);
    }
    EXPECT_EQ(ShownName(), c.shown);
    EXPECT_EQ(popup.CapturedKey(), c.code);

    Click(popup, CPopDlg::kOkId);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.result(), CPopDlg::kResultOk);
    EXPECT_EQ(combo.Caption(), c.shown);
    EXPECT_EQ(combo.CurrentFunction(), kSingleKey);
    EXPECT_EQ(combo.CurrentParam(), c.code);
    EXPECT_FALSE(combo.CaptionFollowsMenu()) << "the menu notification keeps the key's name";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCaptureOk,
    testing::Values(CaptureCase{"PressAndRelease", {{0x41, false}, {0x41, true}}, "A", 0x41},
                    CaptureCase{"LeftShift", {{0xA0, false}}, "Left SHIFT", 0xA0},
                    CaptureCase{"ReleaseCountsToo", {{0x41, false}, {0x42, true}}, "B", 0x42},
                    CaptureCase{"KeyWithoutName", {{0xE2, false}}, "", 0xE2},
                    CaptureCase{"NoKey", {}, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyCapture, EnterAndEscapeAreOnlyCaptured) {
    for (const auto& [qtKey, virtualKey, name] :
         {std::tuple{Qt::Key_Return, 0x0D, "ENTER"}, std::tuple{Qt::Key_Escape, 0x1B, "ESC"}}) {
        // The hook sees the key; the pop-up's own key event is dropped.
        QTest::keyPress(&popup, qtKey);
        hooks.Key(virtualKey);
        QTest::keyRelease(&popup, qtKey);
        hooks.Key(virtualKey, true);
        EXPECT_TRUE(popup.isVisible());
        EXPECT_EQ(ShownName(), name);
        EXPECT_EQ(popup.CapturedKey(), virtualKey);
    }
}

// Every key is the key being captured, Tab and Space too: none moves the focus or presses a
// button. Keyboard users end it through the buttons' accessible Press action.
TEST_F(KeyCapture, NoKeyLeavesTheCaptureAndOnlyTheButtonsEndIt) {
    popup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    ASSERT_TRUE(popup.hasFocus());
    for (const int id : {CPopDlg::kOkId, CPopDlg::kCancelId, CPopDlg::kCloseId}) {
        EXPECT_EQ(FindControl(&popup, id)->focusPolicy(), Qt::NoFocus) << id;
    }
    for (const auto& [qtKey, modifiers, virtualKey, name] :
         {std::tuple{Qt::Key_Tab, Qt::NoModifier, 0x09, "TAB"},
          std::tuple{Qt::Key_Backtab, Qt::ShiftModifier, 0x09, "TAB"},
          std::tuple{Qt::Key_Space, Qt::NoModifier, 0x20, "SPACE"},
          std::tuple{Qt::Key_Return, Qt::NoModifier, 0x0D, "ENTER"}}) {
        QTest::keyClick(QApplication::focusWidget(), qtKey, modifiers);
        hooks.Key(virtualKey);
        EXPECT_TRUE(popup.hasFocus()) << name;
        EXPECT_TRUE(popup.isVisible()) << name;
        EXPECT_EQ(ShownName(), name);
    }
    Find<CVixButton>(popup, CPopDlg::kOkId)->Activate();
    EXPECT_EQ(popup.result(), CPopDlg::kResultOk);
    EXPECT_EQ(combo.Caption(), "ENTER");
    EXPECT_EQ(combo.CurrentParam(), 0x0D);
}

TEST_F(KeyCapture, CancelAndCloseLeaveTheCombo) {
    for (int button : {CPopDlg::kCancelId, CPopDlg::kCloseId}) {
        CPopDlg capture(PopupKind::AssignKey, nullptr);
        capture.SetTargetCombo(&combo);
        capture.show();
        combo.SetCaptionFollowsMenu(true);
        hooks.Key(0x41);
        Click(capture, button);
        EXPECT_EQ(capture.result(), CPopDlg::kResultCancel);
        ExpectComboUnchanged();
        EXPECT_FALSE(combo.CaptionFollowsMenu()) << "nor does the menu put its text there";
    }
}

TEST_F(KeyCapture, TheHookGoesWithThePopup) {
    EXPECT_EQ(hooks.installed, 1);
    {
        CPopDlg second(PopupKind::AssignKey, nullptr);
        second.show();
        EXPECT_EQ(hooks.installed, 2);
        EXPECT_EQ(hooks.removed, 0);
    }
    EXPECT_EQ(hooks.removed, 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PopupTest, WithoutAHookOkAssignsNoKey) {
    hooks.fail = true;
    CVixComboButton combo;
    combo.SetCurrent("Scroll up", 11, 0);
    CPopDlg popup(PopupKind::AssignKey, nullptr);
    popup.SetTargetCombo(&combo);
    popup.show();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, CPopDlg::kSetHookFailed);
    EXPECT_EQ(warnings[0].owner, &popup);
    EXPECT_TRUE(popup.isVisible());

    Click(popup, CPopDlg::kOkId);
    EXPECT_EQ(popup.result(), CPopDlg::kResultOk);
    EXPECT_EQ(combo.Caption(), "");
    EXPECT_EQ(combo.CurrentFunction(), kSingleKey);
    EXPECT_EQ(combo.CurrentParam(), 0);
}

TEST_F(PopupTest, OtherKindsInstallNoHook) {
    for (PopupKind kind : kPopupKinds) {
        if (kind == PopupKind::AssignKey) {
            continue;
        }
        CPopDlg popup(kind, nullptr);
        popup.show();
    }
    EXPECT_EQ(hooks.installed, 0);
}

TEST_F(PopupTest, TheProgramsOwnHookSeesTheKeysThePopupDrops) {
    SetHooks(nullptr); // offscreen: the application-wide filter
    ForgetKeyReachTold();
    CPopDlg popup(PopupKind::AssignKey, nullptr);
    popup.show();
    // The hook is in place, and hears only this program's keys.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, KeyReachText(KeyReach::OwnWindows));
    ForgetKeyReachTold();
    QTest::keyClick(&popup, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(&popup, MessageType::KeyEventMessage);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.CapturedKey(), 0x1B);
    EXPECT_EQ(Find<CVixStatic>(popup, CPopDlg::kTimeId)->GetText(), "ESC");
}

} // namespace
