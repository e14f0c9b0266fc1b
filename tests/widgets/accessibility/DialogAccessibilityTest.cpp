// The pop-ups and the small dialogs as a screen reader reads them: the title as the name, the
// message as the description, every control named with its role.
#include "AccessibleTree.h"
#include "TestFiles.h"
#include "app/dialogs/CFwOutOfDate.h"
#include "app/dialogs/CRenameDlg.h"
#include "app/dialogs/CSwitchingDlg.h"
#include "pages/popup/CPopDlg.h"
#include "pages/popup/PopupTexts.h"
#include "skin/WarningMessage.h"

#include <QTest>
#include <QWidget>

namespace torvik::test {
namespace {

using Role = QAccessible::Role;

// Checks the dialog's own interface first, then its controls. A failed ASSERT returns from this
// helper alone, so the calling test goes on.
void ExpectDialog(QWidget& dialog, const QString& name, const QString& description) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&dialog);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), Role::Dialog);
    EXPECT_EQ(iface->text(QAccessible::Name), name);
    EXPECT_EQ(iface->text(QAccessible::Description), description);
    ExpectEveryControlNamed(&dialog, name.toStdString());
}

// The pop-ups shown as the user sees them; what the key capture tells on its first start is not
// asked here.
class QuietPopups : public testing::Test {
protected:
    void SetUp() override {
        // An empty handler swallows the warnings, so nothing they would tell gets in a test's way;
        // TearDown passes null so that this handler does not stay for later tests.
        SetWarningHandler([](QWidget*, const QString&) {});
    }
    void TearDown() override { SetWarningHandler(nullptr); }
};

// Takes the quiet warning handler from QuietPopups and the kind under test from
// WithParamInterface; QuietPopups brings the testing::Test base.
class PopupAccessibility : public QuietPopups, public testing::WithParamInterface<PopupKind> {};

TEST_P(PopupAccessibility, TellsItsTitleMessageAndButtons) {
    CPopDlg popup(GetParam(), nullptr);
    popup.show();
    const PopupTexts* texts = FindPopupTexts(LayoutOf(GetParam()).family);
    // The lines below read through texts, so a kind without texts has to end the test here.
    ASSERT_NE(texts, nullptr);
    ExpectDialog(popup, texts->title, texts->message);
    EXPECT_NE(Find(&popup, Role::Button, texts->ok), nullptr) << texts->ok;
    // Compares two booleans so that both directions count: a Cancel button must be there when the
    // texts have one, and must be absent when texts->cancel is null.
    EXPECT_EQ(Find(&popup, Role::Button, "Cancel") != nullptr, texts->cancel != nullptr);
    EXPECT_NE(Find(&popup, Role::Button, kCloseCaption), nullptr);
    popup.hide();
}

// gtest needs a distinct name for each instance, so PopupNumber must give different numbers for
// the kinds in kPopupKinds.
INSTANTIATE_TEST_SUITE_P(EveryKind, PopupAccessibility, testing::ValuesIn(kPopupKinds),
                         [](const auto& info) { return std::to_string(PopupNumber(info.param)); });

// Every key belongs to the key capture, Enter and Escape too: its OK and Cancel are still there
// through their Press action.
TEST_F(QuietPopups, TheKeyCaptureEndsThroughItsButtonsPressAction) {
    for (const auto& [button, result] :
         {std::pair{"OK", CPopDlg::kResultOk}, std::pair{"Cancel", CPopDlg::kResultCancel}}) {
        // A new popup for each round, since the Press hides it and leaves its result behind: the
        // first round expects kResultOk, the second kResultCancel.
        CPopDlg popup(PopupKind::AssignKey, nullptr);
        popup.show();
        DoAction(Find(&popup, Role::Button, button), QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(popup.isVisible()) << button;
        EXPECT_EQ(popup.result(), result) << button;
    }
}

TEST(SmallDialogAccessibility, TheRenameFieldIsLabelled) {
    // The callback is empty because the dialog is hidden at the end without its OK being pressed.
    CRenameDlg dialog(2, nullptr, [](int, const QString&) {});
    dialog.show();
    ExpectDialog(dialog, "RENAME PROFILE", "Up to 15 characters.");
    QAccessibleInterface* field = Find(&dialog, Role::EditableText, "Profile name");
    ASSERT_NE(field, nullptr);
    // keyClicks needs the widget, which the interface gives as its object; the text is then read
    // back through the interface, so both sides must agree.
    QTest::keyClicks(static_cast<QWidget*>(field->object()), "Aim");
    EXPECT_EQ(field->text(QAccessible::Value), "Aim") << "the typed name is the field's value";
    for (const char* button : {"OK", "Cancel", "Close"}) {
        EXPECT_NE(Find(&dialog, Role::Button, button), nullptr) << button;
    }
    dialog.hide();
}

TEST(SmallDialogAccessibility, TheFirmwareNoticeTellsWhatToDo) {
    CFwOutOfDate dialog(nullptr);
    dialog.show();
    ExpectDialog(dialog, "FIRMWARE OUT OF DATE",
                 "The firmware of your TORVIK mouse is out of date. Update it before you apply "
                 "settings: the new firmware is on the support site.");
    EXPECT_NE(Find(&dialog, Role::Button, "Download the firmware"), nullptr);
    dialog.hide();
}

TEST(SmallDialogAccessibility, TheSwitchingDialogNamesEachControl) {
    TempFolder folder;
    QWidget owner;
    owner.show();
    // The callbacks answer what the dialog asks: no open applications, an empty reach text and,
    // for number 3, a profile named Profile3. The rules path points into the temporary folder.
    auto* dialog = new CSwitchingDlg(
        &owner, {.path = folder / "rules.json",
                 .openApplications = [] { return std::vector<OpenApplication>{}; },
                 .reachText = [] { return QString(); },
                 .profile =
                     [](int number) {
                         return SwitchingProfile{QString("Profile%1").arg(number), true};
                     }});
    dialog->show();
    ExpectDialog(*dialog, "Automatic Switching", "");
    for (const auto& [role, name] :
         {std::pair{Role::CheckBox, "Switch profiles automatically"},
          std::pair{Role::List, "APPLICATIONS AND THEIR PROFILES"}, std::pair{Role::Button, "Add"},
          std::pair{Role::ComboBox, "Profile"}, std::pair{Role::ComboBox, "Any other application"},
          std::pair{Role::EditableText, "Application"}}) {
        EXPECT_NE(Find(dialog, role, name), nullptr) << name;
    }
    dialog->close();
}

} // namespace
} // namespace torvik::test
