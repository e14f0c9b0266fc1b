// The macro page in the main window, with the program's own pages: a deleted macro's buttons
// fall back, a recording holds the window open, and the macros outlive the window.
#include "MainWindowFixture.h"
#include "macros/MacroFile.h"
#include "pages/CMouseSettingsDlg.h"
#include "pages/MacroPageSupport.h"
#include "skin/buttons/CVixComboButton.h"

#include <filesystem>
#include <set>

namespace torvik::test {
namespace {

using namespace ButtonFunction;
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class MacroWindowTest : public MainWindowTest {
protected:
    MacroWindowTest() {
        realPages = true;
        SetHooks(&desktop);
    }
    ~MacroWindowTest() override {
        window.reset();
        SetHooks(nullptr);
    }

    CMacroSettingsDlg& ShowMacroPage() {
        SendCommand(window.get(), CRavoDlg::kFirstPageButtonId + CRavoDlg::MacroPage);
        return *window->Pages().MacroPageDialog();
    }
    void ShowMousePage() {
        SendCommand(window.get(), CRavoDlg::kFirstPageButtonId + CRavoDlg::MousePage);
    }
    CVixComboButton& Combo(int button) const {
        return *Find<CVixComboButton>(*window->Pages().PageAt(CRavoDlg::MousePage),
                                      FunctionCombos::kComboIds[button]);
    }
    // A new macro recorded on the macro page, without delays; the recording is left running.
    CMacroSettingsDlg& StartRecordingBurst() {
        CMacroSettingsDlg& macros = ShowMacroPage();
        NewMacro(macros, "Burst");
        ClickShown(macros, CMacroSettingsDlg::kRecordDelayId);
        ClickShown(macros, CMacroSettingsDlg::kStartRecordId);
        desktop.Key(kA, kDown);
        desktop.Key(kA, kUp);
        return macros;
    }

    DesktopKeys desktop;
};

struct DeleteBoundCase : NamedCase {
    int answer;
    QString caption;
    ButtonBinding binding;
};

class DeleteBoundMacro : public MacroWindowTest,
                         public testing::WithParamInterface<DeleteBoundCase> {};

TEST_P(DeleteBoundMacro, AButtonBoundToTheDeletedMacroFallsBack) {
    const DeleteBoundCase& c = GetParam();
    Open();
    CMacroSettingsDlg& macros = ShowMacroPage();
    NewMacro(macros, "Fire");
    ShowMousePage();
    CVixComboButton& back = Combo(4);
    SendSysCommand(&back, back.Menu()->Id(), 16);
    ASSERT_EQ(back.Caption(), "Fire");
    ShowMacroPage();
    ASSERT_EQ(window->CurrentProfile().buttons[4], (ButtonBinding{4, Macro, 16, Back}));

    PopupDriver driver([&](CPopDlg& top) { Click(top, c.answer); });
    ClickShown(macros, CMacroSettingsDlg::kDeleteId);
    EXPECT_EQ(back.Caption(), c.caption);
    EXPECT_EQ(back.CurrentFunction(), c.binding.function);
    EXPECT_EQ(window->CurrentProfile().buttons[4], c.binding);
    ShowMousePage();
    EXPECT_EQ(window->CurrentProfile().buttons[4], c.binding) << "stored from the page again";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteBoundMacro,
    testing::Values(DeleteBoundCase{{"Ok"}, CPopDlg::kOkId, "Back", {4, Back, 0, Back}},
                    DeleteBoundCase{{"Cancel"}, CPopDlg::kCancelId, "Fire", {4, Macro, 16, Back}}),
    CaseName());

TEST_F(MacroWindowTest, ARecordingHoldsTheWindowOpenAndOutlastsThePage) {
    Open();
    CMacroSettingsDlg& macros = StartRecordingBurst();
    window->close();
    EXPECT_TRUE(window->isVisible());
    ShowMousePage();
    desktop.Key(kA, kDown);
    desktop.Key(kA, kUp);
    ShowMacroPage();
    EXPECT_TRUE(macros.IsRecording());
    EXPECT_EQ(EventsOf(macros.Editor().CurrentMacro()),
              (std::vector<CMacroEvent>{Down(kA), Up(kA), Down(kA), Up(kA)}));

    ClickShown(macros, CMacroSettingsDlg::kStopRecordId);
    window->close();
    EXPECT_FALSE(window->isVisible());
}

struct ExitCase : NamedCase {
    bool stopFirst; // else the program ends while recording
};

class ExitWithARecording : public MacroWindowTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitWithARecording, TheMacroIsThereAtTheNextStart) {
    Open();
    CMacroSettingsDlg& macros = StartRecordingBurst();
    if (GetParam().stopFirst) {
        ClickShown(macros, CMacroSettingsDlg::kStopRecordId);
    }
    window.reset(); // as "Exit" ends the program

    EXPECT_EQ(FilesIn(MacroFolder()), (std::set<std::string>{"Burst.macro", "macroList.dat"}));
    Open();
    CMacroSettingsDlg& restarted = *window->Pages().MacroPageDialog();
    EXPECT_EQ(ListRows(restarted), (Rows{{"Burst", 16}}));
    EXPECT_FALSE(restarted.IsRecording());
    EXPECT_EQ(restarted.CopyMacroForProfile(16), (ProfileMacro{u"Burst", 16, {Down(kA), Up(kA)}}));
}

INSTANTIATE_TEST_SUITE_P(Stop, ExitWithARecording,
                         testing::Values(ExitCase{{"Stopped"}, true},
                                         ExitCase{{"StillRecording"}, false}),
                         CaseName());

TEST_F(MacroWindowTest, TwoMacrosOfOneNameAreSavedApartAndBothComeBack) {
    // Files of another run, holding the same name twice.
    std::filesystem::create_directories(MacroFolder());
    std::vector<std::string> paths;
    for (const auto& [file, id, code] : {std::tuple{"a.macro", 16, 0x41}, {"b.macro", 17, 0x42}}) {
        CMacro macro;
        macro.name = u"Fire";
        macro.id = id;
        AddEvent(macro, std::uint8_t(EventKind::Key), code, 0, 0, InsertMode::Append);
        const DataStream data = WriteMacroFile(macro);
        paths.push_back(MacroFolder() + "/" + file);
        WriteBytes(paths.back(), {data.Bytes().begin(), data.Bytes().end()});
    }
    const DataStream list = BuildMacroList(paths);
    WriteBytes(MacroFolder() + "/macroList.dat", {list.Bytes().begin(), list.Bytes().end()});

    TestMainWindow& main = Open();
    ASSERT_EQ(ListRows(*window->Pages().MacroPageDialog()), (Rows{{"Fire", 16}, {"Fire", 17}}));
    // An Apply saves them apart, and the window goes on with the saved names.
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    FinishDeviceJobs();
    EXPECT_EQ(ListRows(*window->Pages().MacroPageDialog()), (Rows{{"Fire", 16}, {"Fire1", 17}}));
    EXPECT_EQ(window->Pages().MacroPageDialog()->CopyMacroForProfile(17)->name, u"Fire1");
    window.reset();
    EXPECT_EQ(FilesIn(MacroFolder()),
              (std::set<std::string>{"Fire.macro", "Fire1.macro", "macroList.dat"}));

    Open();
    const CMacroSettingsDlg& restarted = *window->Pages().MacroPageDialog();
    EXPECT_EQ(ListRows(restarted), (Rows{{"Fire", 16}, {"Fire1", 17}}));
    EXPECT_EQ(restarted.CopyMacroForProfile(16), (ProfileMacro{u"Fire", 16, {Down(0x41)}}));
    EXPECT_EQ(restarted.CopyMacroForProfile(17), (ProfileMacro{u"Fire1", 17, {Down(0x42)}}));
}

} // namespace
} // namespace torvik::test
