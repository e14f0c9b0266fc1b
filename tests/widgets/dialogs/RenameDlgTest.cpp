/*
 * Runs the rename dialog with real mouse and key events and checks its layout, the limit of
 * fifteen characters and each way of ending it. The fixture opens the dialog for profile 3 over an
 * owner window, and its callback appends every rename to a list. A test acts on the controls and
 * then compares that list and the dialog's result: 1 after OK or Enter, 2 after Cancel, the close
 * cross or Escape.
 */
#include "app/dialogs/CRenameDlg.h"
#include "skin/Skin.h"
#include "skin/buttons/CVixButton.h"
#include "skin/lists/CVixEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace torvik;

namespace {

// The defaulted comparison lets a test check the whole list of renames at once, so a missing,
// repeated or extra call fails too.
struct Renamed {
    int profileNumber;
    QString name;
    bool operator==(const Renamed&) const = default;
};

// Renaming profile 3 from a main window.
class RenameDialog : public testing::Test {
protected:
    void SetUp() override {
        owner.setGeometry(100, 100, 800, 600);
        owner.show();
        dialog = std::make_unique<CRenameDlg>(3, &owner, [this](int number, const QString& name) {
            renamed.push_back({number, name});
        });
        dialog->show();
        dialog->activateWindow();
        // Focus and key presses depend on the window being active, so no test starts before it is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Gives null if the control is absent or is of another class; the layout test checks this
    // before the other tests rely on it.
    CVixEdit* Name() const {
        return dynamic_cast<CVixEdit*>(FindControl(dialog.get(), CRenameDlg::kNameId));
    }
    void Click(int id) { QTest::mouseClick(FindControl(dialog.get(), id), Qt::LeftButton); }

    // Declared before the dialog and so destroyed after it: the dialog does not outlive the window
    // it was opened over.
    QWidget owner;
    std::unique_ptr<CRenameDlg> dialog;
    std::vector<Renamed> renamed;
};

TEST_F(RenameDialog, LaidOutOnItsSheetWithTheFocusInTheEmptyName) {
    const QImage* sheet = Skin::Instance().WholeSkin(SkinFamily::Rename);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(dialog->size(), sheet->size());
    for (const auto& [id, rect] : {std::pair{CRenameDlg::kOkId, QRect(273, 130, 55, 25)},
                                   std::pair{CRenameDlg::kCancelId, QRect(336, 130, 55, 25)},
                                   std::pair{CRenameDlg::kCloseId, QRect(376, 0, 21, 22)}}) {
        const auto* button = dynamic_cast<CVixButton*>(FindControl(dialog.get(), id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->geometry(), rect) << id;
        for (int state : {SkinState::Normal, SkinState::Hover, SkinState::Pressed}) {
            const std::optional<QImage>& shown =
                state == SkinState::Normal  ? button->Pictures().normal
                : state == SkinState::Hover ? button->Pictures().hover
                                            : button->Pictures().pressed;
            // Each button's picture must equal the part of that state's sheet which lies under the
            // button's own rectangle.
            EXPECT_EQ(shown, Skin::Instance().SkinPicture(SkinFamily::Rename, state, rect))
                << id << " state " << state;
        }
    }
    ASSERT_NE(Name(), nullptr);
    EXPECT_EQ(Name()->geometry(), QRect(112, 44, 199, 15));
    EXPECT_EQ(Name()->BackgroundImage(), sheet->copy(QRect(112, 44, 199, 15)));
    EXPECT_TRUE(Name()->text().isEmpty());
    EXPECT_TRUE(Name()->hasFocus());
}

TEST_F(RenameDialog, APastedNameIsCutToFifteenWithTheCaretAtTheEnd) {
    QApplication::clipboard()->setText("ABCDEFGHIJKLMNOPQRST");
    QTest::keyClick(Name(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Name()->text().size(), 20) << "the paste itself is not limited";
    // The cut comes later, from the event loop, so the test has to wait for it. Of the twenty
    // letters A to T the first fifteen stay, ending with O.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Name()->text().size() == 15; }));
    EXPECT_EQ(Name()->text(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(Name()->cursorPosition(), 15);
}

struct OkCase {
    const char* name;
    const char* typed;
    const char* renamedTo;
};

void PrintTo(const OkCase& c, std::ostream* os) {
    *os << c.name;
}

class RenameOk : public RenameDialog, public testing::WithParamInterface<OkCase> {};

TEST_P(RenameOk, RenamesTheProfileAndEndsWithOne) {
    // Set at once and confirmed before the trim timer can run: OK cuts the name itself.
    Name()->setText(GetParam().typed);
    Click(CRenameDlg::kOkId);
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_FALSE(dialog->isVisible());
    // "Seventeen letters" has 17 characters; the first 15 are "Seventeen lette". An empty name is
    // passed on as well, not refused.
    EXPECT_EQ(renamed, (std::vector<Renamed>{{3, GetParam().renamedTo}}));
}

INSTANTIATE_TEST_SUITE_P(Names, RenameOk,
                         testing::Values(OkCase{"Empty", "", ""}, OkCase{"Short", "Aim", "Aim"},
                                         OkCase{"Long", "Seventeen letters", "Seventeen lette"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenameDialog, EnterIsOk) {
    QTest::keyClicks(Name(), "Aim");
    QTest::keyClick(Name(), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(renamed, (std::vector<Renamed>{{3, "Aim"}}));
}

TEST_F(RenameDialog, CancelCloseAndEscapeChangeNothing) {
    const std::vector<std::function<void()>> endings = {[this] { Click(CRenameDlg::kCancelId); },
                                                        [this] { Click(CRenameDlg::kCloseId); },
                                                        [this] {
                                                            QTest::keyClick(Name(), Qt::Key_Escape);
                                                        }};
    // One dialog serves all three endings, so it is shown again each time. The typed name makes
    // sure there would be something to rename if an ending wrongly confirmed.
    for (const auto& end : endings) {
        dialog->show();
        Name()->setText("Aim");
        end();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), 2);
    }
    EXPECT_TRUE(renamed.empty());
}

TEST_F(RenameDialog, WithoutAnOwnerNothingIsRenamed) {
    CRenameDlg alone(2, nullptr, [this](int number, const QString& name) {
        renamed.push_back({number, name});
    });
    alone.show();
    // OK still ends the dialog with 1, but the callback is not called when there is no owner.
    QTest::mouseClick(FindControl(&alone, CRenameDlg::kOkId), Qt::LeftButton);
    EXPECT_EQ(alone.result(), 1);
    EXPECT_TRUE(renamed.empty());
}

TEST_F(RenameDialog, AClickBesideTheNameTakesTheFocusFromIt) {
    ASSERT_TRUE(Name()->hasFocus());
    QTest::mouseClick(Name(), Qt::LeftButton);
    EXPECT_TRUE(Name()->hasFocus()) << "a click on the name keeps it";
    // The point lies on the bare sheet: left of the name, which starts at x 112, and above the
    // buttons at y 130.
    QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, QPoint(30, 100));
    EXPECT_FALSE(Name()->hasFocus());
}

} // namespace
