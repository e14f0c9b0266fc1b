// The macro page: the list of saved macros and the one shown, the recording options a selected
// macro sets, New Macro and Delete, and the list the mouse page offers.
#include "MacroPageSupport.h"
#include "skin/buttons/CVixButton.h"

using namespace torvik;
using namespace torvik::test;

namespace {

const ProfileMacro kFire{u"Fire", 16, {Down(kA, 10), Up(kA, 20)}};
const ProfileMacro kJump{u"Jump", 17, {}};
const ProfileMacro kReload{u"Reload", 18, {Down(kB, 5), Up(kB, 7)}};

class MacroPage : public MacroPageTest {
protected:
    bool DelayOn() const { return Box(CMacroSettingsDlg::kRecordDelayId).IsChecked(); }
    bool HoldOn() const { return Box(CMacroSettingsDlg::kRecordHoldId).IsChecked(); }
    std::vector<std::int32_t> MacroIds() const {
        std::vector<std::int32_t> ids;
        for (const auto& macro : page->Macros().Macros()) {
            ids.push_back(macro->id);
        }
        return ids;
    }
};

TEST_F(MacroPage, OpeningShowsTheLastSavedMacro) {
    SaveMacroFiles({kFire, kJump, kReload});
    Open();
    EXPECT_EQ(ListRows(*page), (Rows{{"Fire", 16}, {"Jump", 17}, {"Reload", 18}}));
    ASSERT_NE(page->List().SelectedRow(), nullptr);
    EXPECT_EQ(page->List().SelectedRow()->id, 18);
    ASSERT_NE(Editor().CurrentMacro(), nullptr);
    EXPECT_EQ(Editor().CurrentMacro()->id, 18);
    EXPECT_EQ(Recorded(), kReload.events);
}

struct SelectCase : NamedCase {
    std::vector<CMacroEvent> events; // of the macro clicked
    bool delayBefore;
    bool holdBefore;
    bool delayAfter;
    bool holdAfter;
};

class SelectMacro : public MacroPage, public testing::WithParamInterface<SelectCase> {};

TEST_P(SelectMacro, AMacroOfPressesOnlyRecordsHolding) {
    const SelectCase& c = GetParam();
    SaveMacroFiles({{u"Picked", 16, c.events}, kJump});
    Open();
    Box(CMacroSettingsDlg::kRecordDelayId).SetChecked(c.delayBefore);
    Box(CMacroSettingsDlg::kRecordHoldId).SetChecked(c.holdBefore);
    ClickRow(page->List(), page->List().Rows().front().rect);
    ASSERT_NE(Editor().CurrentMacro(), nullptr);
    EXPECT_EQ(Editor().CurrentMacro()->id, 16);
    EXPECT_EQ(DelayOn(), c.delayAfter);
    EXPECT_EQ(HoldOn(), c.holdAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Events, SelectMacro,
    testing::Values(SelectCase{{"PressesOnly"}, {Down(kA), Down(kB)}, true, false, false, true},
                    SelectCase{{"WithARelease"}, {Down(kA), Up(kA)}, true, true, true, false},
                    SelectCase{
                        {"WithAReleaseDelayOff"}, {Down(kA), Up(kA)}, false, true, false, false},
                    SelectCase{{"NoEvents"}, {}, true, true, true, false}),
    CaseName());

TEST_F(MacroPage, ClickingOneOptionTurnsTheOtherOff) {
    Open();
    ASSERT_TRUE(DelayOn());
    ClickShown(*page, CMacroSettingsDlg::kRecordHoldId);
    EXPECT_EQ(std::pair(DelayOn(), HoldOn()), std::pair(false, true));
    ClickShown(*page, CMacroSettingsDlg::kRecordDelayId);
    EXPECT_EQ(std::pair(DelayOn(), HoldOn()), std::pair(true, false));
}

TEST_F(MacroPage, NewMacroAndDeleteDoNothingWhileRecording) {
    SaveMacroFiles({kFire});
    Open();
    Box(CMacroSettingsDlg::kRecordHoldId).SetChecked(true);
    ClickStart();
    std::vector<PopupKind> popups;
    PopupDriver driver([&](CPopDlg& top) {
        popups.push_back(top.Kind());
        Click(top, CPopDlg::kOkId);
    });

    ClickShown(*page, CMacroSettingsDlg::kNewMacroId);
    ClickShown(*page, CMacroSettingsDlg::kDeleteId);
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(page->List().NameEdit() == nullptr || page->List().NameEdit()->isHidden());
    EXPECT_TRUE(HoldOn()) << "New Macro did not run";
    EXPECT_EQ(ListRows(*page), (Rows{{"Fire", 16}}));
    EXPECT_EQ(MacroIds(), std::vector<std::int32_t>{16});
    ClickStop();
}

TEST_F(MacroPage, StartRecordNamesTheNewMacroAndRecordsIntoIt) {
    SaveMacroFiles({kFire});
    Open();
    ClickShown(*page, CMacroSettingsDlg::kNewMacroId);
    QTest::keyClicks(page->List().NameEdit(), "Jump");
    ClickStart();
    Type({{kB, kDown}, {kB, kUp}});
    ClickStop();

    EXPECT_EQ(ListRows(*page), (Rows{{"Fire", 16}, {"Jump", 17}}));
    EXPECT_EQ(page->CopyMacroForProfile(17), (ProfileMacro{u"Jump", 17, {Down(kB), Up(kB)}}));
    EXPECT_EQ(page->CopyMacroForProfile(16), kFire) << "the macro shown before keeps its events";
}

struct DeleteCase : NamedCase {
    std::vector<ProfileMacro> saved; // the last one is selected when the page opens
    int answer;
    Rows rows;
    std::int32_t shown; // the current macro's id afterwards, 0 for none
    int refreshes;
};

class DeleteMacro : public MacroPage, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteMacro, OkDeletesTheSelectedMacroAndRefreshesTheBindings) {
    const DeleteCase& c = GetParam();
    SaveMacroFiles(c.saved);
    Open();
    int refreshes = 0;
    page->SetBindingsRefresh([&] {
        EXPECT_EQ(ListRows(*page), c.rows) << "refreshed once the macro is gone";
        ++refreshes;
    });
    std::vector<PopupKind> popups;
    PopupDriver driver([&](CPopDlg& top) {
        popups.push_back(top.Kind());
        Click(top, c.answer);
    });
    ClickShown(*page, CMacroSettingsDlg::kDeleteId);

    EXPECT_EQ(popups, std::vector<PopupKind>{PopupKind::DeleteMacro});
    EXPECT_EQ(ListRows(*page), c.rows);
    std::vector<std::int32_t> rowIds;
    for (const auto& [name, id] : c.rows) {
        rowIds.push_back(id);
    }
    EXPECT_EQ(MacroIds(), rowIds);
    const CMacro* shown = Editor().CurrentMacro();
    EXPECT_EQ(shown != nullptr ? shown->id : 0, c.shown);
    EXPECT_EQ(refreshes, c.refreshes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteMacro,
    testing::Values(
        DeleteCase{{"Ok"}, {kFire, kJump}, CPopDlg::kOkId, {{"Fire", 16}}, 16, 1},
        DeleteCase{{"OkOnTheOnlyMacro"}, {kFire}, CPopDlg::kOkId, {}, 0, 1},
        DeleteCase{
            {"Cancel"}, {kFire, kJump}, CPopDlg::kCancelId, {{"Fire", 16}, {"Jump", 17}}, 17, 0},
        DeleteCase{
            {"Close"}, {kFire, kJump}, CPopDlg::kCloseId, {{"Fire", 16}, {"Jump", 17}}, 17, 0}),
    CaseName());

TEST_F(MacroPage, TheMacroListFollowsNewMacroAndDelete) {
    Open();
    Box(CMacroSettingsDlg::kRecordHoldId).SetChecked(true);
    NewMacro(*page, "");
    EXPECT_FALSE(HoldOn()) << "a new macro is not recorded holding";
    EXPECT_TRUE(ListRows(*page).empty()) << "an empty name adds nothing";

    NewMacro(*page, "Fire");
    EXPECT_EQ(ListRows(*page), (Rows{{"Fire", 16}}));
    ASSERT_NE(Editor().CurrentMacro(), nullptr);
    EXPECT_EQ(Editor().CurrentMacro()->name, u"Fire");
    EXPECT_EQ(Editor().CurrentMacro()->id, 16);

    NewMacro(*page, "Fire");
    EXPECT_EQ(ListRows(*page), (Rows{{"Fire", 16}, {"Fire(1)", 17}}));
    EXPECT_EQ(Editor().CurrentMacro()->name, u"Fire(1)");

    PopupDriver driver([](CPopDlg& top) { Click(top, CPopDlg::kOkId); });
    ClickShown(*page, CMacroSettingsDlg::kDeleteId);
    EXPECT_EQ(ListRows(*page), (Rows{{"Fire", 16}}));
    EXPECT_EQ(page->CopyMacroForProfile(17), std::nullopt);
    EXPECT_EQ(page->CopyMacroForProfile(16), (ProfileMacro{u"Fire", 16, {}}));
}

} // namespace

namespace {

// An entry or button that goes away while it has the keys hands them to where the work goes on,
// so the keyboard user is not left on the window's last control.
TEST_F(MacroPage, AControlThatGoesAwayWithTheFocusHandsItOn) {
    Open();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));

    QWidget* newMacro = FindControl(page.get(), CMacroSettingsDlg::kNewMacroId);
    newMacro->setFocus(Qt::TabFocusReason);
    QTest::keyClick(newMacro, Qt::Key_Space);
    CVixEdit* entry = page->List().NameEdit();
    ASSERT_TRUE(entry != nullptr && entry->hasFocus()) << "Space on New Macro opens the entry";
    QTest::keyClicks(entry, "Keys");
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(ListRows(*page), (Rows{{"Keys", 16}}));
    EXPECT_TRUE(page->List().hasFocus()) << "the list, on the new row";

    auto* start = Find<CVixButton>(*page, CMacroSettingsDlg::kStartRecordId);
    auto* stop = Find<CVixButton>(*page, CMacroSettingsDlg::kStopRecordId);
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key_Space);
    ASSERT_TRUE(page->IsRecording());
    EXPECT_TRUE(stop->hasFocus()) << "Stop Record, where Start Record stood";
    Type({{kA, kDown}, {kA, kUp}});
    // While recording every key is recorded; its button's action stops it.
    stop->Activate();
    ASSERT_FALSE(page->IsRecording());
    EXPECT_TRUE(start->hasFocus());

    Editor().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&Editor(), Qt::Key_Up);
    QTest::keyClick(&Editor(), Qt::Key_Up);
    Editor().RunCommand(CVixMacroCtrl::EditDelay);
    CVixEdit* delay = Editor().DelayEdit();
    ASSERT_TRUE(delay != nullptr && delay->hasFocus());
    QTest::keyClicks(delay, "40");
    QTest::keyClick(delay, Qt::Key_Return);
    EXPECT_EQ(Recorded()[0].delay, 40) << "Up went to the first event";
    EXPECT_TRUE(Editor().hasFocus()) << "back to the events";
}

} // namespace

namespace {

using KeyPresses = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

struct EditorKeyCase : NamedCase {
    KeyPresses keys;
    int selected;  // the event selected afterwards
    bool menuOpen; // the context menu, on its first row
};

class EditorKeys : public MacroPage, public testing::WithParamInterface<EditorKeyCase> {};

// Three events recorded; the keys start on the first.
TEST_P(EditorKeys, ArrowsMoveTheSelectionAndTheMenuKeysOpenTheMenu) {
    OpenOnANewMacro();
    ClickStart();
    Type({{kA, kDown}, {kA, kUp}, {kB, kDown}});
    ClickStop();
    ASSERT_EQ(Recorded().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&Editor(), Qt::Key_Up);
    }
    for (const auto& [key, modifiers] : GetParam().keys) {
        QTest::keyClick(&Editor(), key, modifiers);
    }
    EXPECT_EQ(Editor().CurrentMacro()->FirstSelected(), GetParam().selected);
    const CVixMenu* menu = Editor().Menu();
    const bool open = menu != nullptr && menu->isVisible();
    EXPECT_EQ(open, GetParam().menuOpen);
    if (open) {
        EXPECT_EQ(menu->Highlighted(), 0) << "on \"Record before\"";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorKeys,
    testing::Values(
        EditorKeyCase{{"Down"}, {{Qt::Key_Down, Qt::NoModifier}}, 1, false},
        EditorKeyCase{
            {"DownStopsAtTheLast"}, KeyPresses(4, {Qt::Key_Down, Qt::NoModifier}), 2, false},
        EditorKeyCase{{"UpStopsAtTheFirst"}, {{Qt::Key_Up, Qt::NoModifier}}, 0, false},
        EditorKeyCase{{"MenuKey"}, {{Qt::Key_Menu, Qt::NoModifier}}, 0, true},
        EditorKeyCase{{"ShiftF10"}, {{Qt::Key_F10, Qt::ShiftModifier}}, 0, true},
        EditorKeyCase{{"PlainF10DoesNothing"}, {{Qt::Key_F10, Qt::NoModifier}}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroPage, TheMenuKeyOpensNothingWhileRecording) {
    OpenOnANewMacro();
    ClickStart();
    QTest::keyClick(&Editor(), Qt::Key_Menu);
    EXPECT_TRUE(Editor().Menu() == nullptr || !Editor().Menu()->isVisible());
    ClickStop();
}

} // namespace
