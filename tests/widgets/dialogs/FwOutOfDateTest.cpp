/*
 * Checks the firmware dialog's layout, keys, link and dragging against a plain owner window. The
 * fixture replaces the function that opens addresses with one that records them, so a click on the
 * link starts no browser and tests can also prove that nothing was opened. Tests show the dialog
 * with ShowCentred before they click or type.
 */
#include "KeyboardTestSupport.h"
#include "app/dialogs/CFwOutOfDate.h"
#include "platform/services/OpenAddress.h"
#include "skin/Skin.h"
#include "skin/buttons/CVixButton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace torvik;

namespace {

class FirmwareDialog : public testing::Test {
protected:
    void SetUp() override {
        SetAddressOpener([this](const QString& address) { opened.push_back(address); });
        owner.setGeometry(0, 0, 300, 200);
        owner.show();
    }
    // The installed function holds this fixture's address, so it must be taken out before the
    // fixture is destroyed.
    void TearDown() override { SetAddressOpener(nullptr); }
    void Click(int id) { QTest::mouseClick(FindControl(&dialog, id), Qt::LeftButton); }

    QWidget owner;
    // Declared after owner and so destroyed before it; otherwise the owner would delete this
    // member as its child.
    CFwOutOfDate dialog{&owner};
    QStringList opened;
};

TEST_F(FirmwareDialog, HiddenUntilShownCentredOnTheScreen) {
    const QImage* sheet = Skin::Instance().WholeSkin(SkinFamily::FirmwareDialog);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(dialog.size(), sheet->size());
    for (const auto& [id, rect] : {std::pair{CFwOutOfDate::kCloseId, QRect(350, 2, 26, 22)},
                                   std::pair{CFwOutOfDate::kLinkId, QRect(83, 75, 152, 16)},
                                   std::pair{CFwOutOfDate::kOkId, QRect(318, 150, 56, 25)}}) {
        const auto* button = dynamic_cast<CVixButton*>(FindControl(&dialog, id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->geometry(), rect) << id;
        // The pressed picture is cut from the skin sheet at the button's own rectangle, so a wrong
        // position shows up here too.
        EXPECT_EQ(
            button->Pictures().pressed,
            Skin::Instance().SkinPicture(SkinFamily::FirmwareDialog, SkinState::Pressed, rect))
            << id;
    }
    EXPECT_FALSE(dialog.isVisible());

    dialog.ShowCentred();
    EXPECT_TRUE(dialog.isVisible());
    const QPoint offset = dialog.geometry().center() - owner.screen()->availableGeometry().center();
    // Halving odd sizes rounds, so the centres may be one pixel apart.
    EXPECT_LE(offset.manhattanLength(), 1);
}

// Only the first showing centres the dialog; a later one keeps the place it was moved to.
TEST_F(FirmwareDialog, ShowingItAgainLeavesItWhereItIs) {
    dialog.ShowCentred();
    dialog.move(10, 20);
    dialog.ShowCentred();
    EXPECT_EQ(dialog.pos(), QPoint(10, 20));
}

// The same dialog is shown again after each click, so both buttons must hide it without destroying
// it.
TEST_F(FirmwareDialog, OkAndCloseHideIt) {
    for (int id : {CFwOutOfDate::kOkId, CFwOutOfDate::kCloseId}) {
        dialog.ShowCentred();
        Click(id);
        EXPECT_FALSE(dialog.isVisible()) << id;
        EXPECT_TRUE(owner.isVisible());
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FirmwareDialog, TabReachesEveryButtonEnterIsOkAndEscapeCloses) {
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier},
          std::pair{Qt::Key_Escape, Qt::NoModifier}}) {
        CFwOutOfDate shown(&owner);
        shown.ShowCentred();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        // From Close, three Tabs go once round and end on Close again. Return is then pressed with
        // the focus there, not on OK.
        FindControl(&shown, CFwOutOfDate::kCloseId)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(test::TabWalk(3), (std::vector<int>{CFwOutOfDate::kLinkId, CFwOutOfDate::kOkId,
                                                      CFwOutOfDate::kCloseId}));
        QTest::keyClick(&shown, key, modifiers);
        EXPECT_FALSE(shown.isVisible()) << key;
    }
    EXPECT_TRUE(opened.isEmpty()) << "no key opened the link";
}

TEST_F(FirmwareDialog, TheLinkOpensTheSupportSiteAndTheDialogStays) {
    dialog.ShowCentred();
    Click(CFwOutOfDate::kLinkId);
    EXPECT_EQ(opened, QStringList{SupportSiteAddress("/")});
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FirmwareDialog, DraggingTheBackgroundMovesTheWindow) {
    dialog.ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();
    // (20, 100) lies outside all three buttons, so the press starts a drag. Moving to (50, 120)
    // shifts the window by the difference, (30, 20).
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(20, 100));
    QTest::mouseMove(&dialog, QPoint(50, 120));
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(50, 120));
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));
}

} // namespace
