// The macro page in the main window, with the program's own pages: a deleted macro's buttons
// fall back, a recording holds the window open, and the macros outlive the window.
#include "MainWindowFixture.h"
#include "macros/FolderSwap.h"
#include "macros/MacroFile.h"
#include "pages/CMouseSettingsDlg.h"
#include "pages/MacroPageSupport.h"
#include "profiles/ProfileFile.h"
#include "skin/buttons/CVixComboButton.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <set>

namespace torvik::test {
namespace {

using namespace ButtonFunction;
// Returns bare names in a set, so comparisons don't depend on the order in which the directory is
// read. A missing folder makes directory_iterator throw, so the folder has to exist.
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
    // The window has to go first. desktop is a member of this class and dies before the base
    // destructor runs, which would otherwise destroy the window, and perhaps end a recording, with
    // the hooks already gone.
    ~MacroWindowTest() override {
        window.reset();
        SetHooks(nullptr);
    }

    // The reference belongs to the window: it stays good across page switches but dangles after
    // window.reset() or another Open().
    CMacroSettingsDlg& ShowMacroPage() {
        SendCommand(window.get(), CRavoDlg::kFirstPageButtonId + CRavoDlg::MacroPage);
        return *window->Pages().MacroPageDialog();
    }
    void ShowMousePage() {
        SendCommand(window.get(), CRavoDlg::kFirstPageButtonId + CRavoDlg::MousePage);
    }
    // The index counts from 0 and matches Profile::buttons, so Combo(4) shows what buttons[4]
    // holds.
    CVixComboButton& Combo(int button) const {
        return *Find<CVixComboButton>(*window->Pages().PageAt(CRavoDlg::MousePage),
                                      FunctionCombos::kComboIds[button]);
    }
    // A new macro recorded on the macro page, without delays; the recording is left running.
    CMacroSettingsDlg& StartRecordingBurst() {
        CMacroSettingsDlg& macros = ShowMacroPage();
        NewMacro(macros, "Burst");
        // Switches delay recording off, so that the recorded events are just the keys and can be
        // compared exactly with Down(kA), Up(kA).
        ClickShown(macros, CMacroSettingsDlg::kRecordDelayId);
        ClickShown(macros, CMacroSettingsDlg::kStartRecordId);
        desktop.Key(kA, kDown);
        desktop.Key(kA, kUp);
        return macros;
    }

    DesktopKeys desktop;
};

// What the user answers to the delete question, and the caption and binding that button must have
// afterwards.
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

    // The driver must be in place before the click, because the pop-up has to be answered before
    // the deletion can go on to the checks below.
    PopupDriver driver([&](CPopDlg& top) { Click(top, c.answer); });
    ClickShown(macros, CMacroSettingsDlg::kDeleteId);
    EXPECT_EQ(back.Caption(), c.caption);
    EXPECT_EQ(back.CurrentFunction(), c.binding.function);
    EXPECT_EQ(window->CurrentProfile().buttons[4], c.binding);
    ShowMousePage();
    EXPECT_EQ(window->CurrentProfile().buttons[4], c.binding) << "stored from the page again";
}

// Ok turns {4, Macro, 16, Back} into {4, Back, 0, Back}: the macro id is cleared and the function
// becomes the one in the last field. Cancel leaves the binding as it was.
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
    // Leaving the macro page must not stop the recording. The keys pressed while the mouse page is
    // shown join the two from StartRecordingBurst(), which makes the four events expected below.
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

// Both cases expect the same files and the same macro: destroying the window in the middle of a
// recording must keep the events recorded so far, just as Stop Record does.
TEST_P(ExitWithARecording, TheMacroIsThereAtTheNextStart) {
    Open();
    CMacroSettingsDlg& macros = StartRecordingBurst();
    if (GetParam().stopFirst) {
        ClickShown(macros, CMacroSettingsDlg::kStopRecordId);
    }
    window.reset(); // as "Exit" ends the program

    EXPECT_EQ(FilesIn(MacroFolder()), (std::set<std::string>{"Burst.macro", "macroList.dat"}));
    Open();
    // Fetched anew, since macros went with the first window. The second one reads the same data
    // folder, which lives as long as the fixture.
    CMacroSettingsDlg& restarted = *window->Pages().MacroPageDialog();
    EXPECT_EQ(ListRows(restarted), (Rows{{"Burst", 16}}));
    EXPECT_FALSE(restarted.IsRecording());
    EXPECT_EQ(restarted.CopyMacroForProfile(16), (ProfileMacro{u"Burst", 16, {Down(kA), Up(kA)}}));
}

INSTANTIATE_TEST_SUITE_P(Stop, ExitWithARecording,
                         testing::Values(ExitCase{{"Stopped"}, true},
                                         ExitCase{{"StillRecording"}, false}),
                         CaseName());

// Files of another run, holding the name "Fire" twice: 16 with an A, 17 with a B.
void WriteTwoFires() {
    // Has to run before Open(), as the window loads its macros at the start.
    std::filesystem::create_directories(MacroFolder());
    std::vector<std::string> paths;
    // The file names differ from the macro name, which lets two macros called "Fire" lie side by
    // side. Each gets one key event, which the tests read back as Down(kA) or Down(kB).
    for (const auto& [file, id, code] : {std::tuple{"a.macro", 16, kA}, {"b.macro", 17, kB}}) {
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
}

TEST_F(MacroWindowTest, TwoMacrosOfOneNameAreSavedApartAndBothComeBack) {
    WriteTwoFires();
    TestMainWindow& main = Open();
    ASSERT_EQ(ListRows(*window->Pages().MacroPageDialog()), (Rows{{"Fire", 16}, {"Fire", 17}}));
    // An Apply saves them apart, and the window goes on with the saved names.
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    // The Apply's work runs on the device thread and its results arrive through the event loop, so
    // the new names can be checked only after this.
    FinishDeviceJobs();
    EXPECT_EQ(ListRows(*window->Pages().MacroPageDialog()), (Rows{{"Fire", 16}, {"Fire1", 17}}));
    EXPECT_EQ(window->Pages().MacroPageDialog()->CopyMacroForProfile(17)->name, u"Fire1");
    window.reset();
    // The save replaces the folder's contents: a.macro and b.macro are gone. Macro 17 changed its
    // name but kept its id, so bindings by id still hold.
    EXPECT_EQ(FilesIn(MacroFolder()),
              (std::set<std::string>{"Fire.macro", "Fire1.macro", "macroList.dat"}));

    Open();
    const CMacroSettingsDlg& restarted = *window->Pages().MacroPageDialog();
    EXPECT_EQ(ListRows(restarted), (Rows{{"Fire", 16}, {"Fire1", 17}}));
    EXPECT_EQ(restarted.CopyMacroForProfile(16), (ProfileMacro{u"Fire", 16, {Down(kA)}}));
    EXPECT_EQ(restarted.CopyMacroForProfile(17), (ProfileMacro{u"Fire1", 17, {Down(kB)}}));
}

TEST_F(MacroWindowTest, TheProfileCopiesABoundMacroUnderTheNameItIsSavedUnder) {
    WriteTwoFires();
    TestMainWindow& main = Open();
    ShowMousePage();
    CVixComboButton& back = Combo(4);
    // The button is bound while macro 17 is still called "Fire". The Apply renames it, and the
    // profile's copy must carry the new name, both in memory and in its file.
    SendSysCommand(&back, back.Menu()->Id(), 17);

    SendCommand(&main, CRavoDlg::kApplyButtonId);
    FinishDeviceJobs();
    const ProfileMacro fire1{u"Fire1", 17, {Down(kB)}};
    EXPECT_EQ(main.CurrentProfile().macros[4], fire1);
    Profile saved;
    ASSERT_TRUE(LoadProfile(main.CurrentProfile().filePath, saved));
    EXPECT_EQ(saved.macros[4], fire1) << "the profile file names the macro as its file does";
}

TEST_F(MacroWindowTest, ANewMacroNeverTakesTheIdOfAMacroAnotherProfileIsBoundTo) {
    TestMainWindow& main = Open();
    CMacroSettingsDlg& macros = ShowMacroPage();
    NewMacro(macros, "Fire");
    NewMacro(macros, "Burst");
    // Profile 2's button 5 is bound to Burst (17).
    SendCommand(&main, CRavoDlg::kFirstProfileButtonId + 1);
    ShowMousePage();
    CVixComboButton& back = Combo(4);
    SendSysCommand(&back, back.Menu()->Id(), 17);
    // Switching back to profile 1 stores profile 2, whose binding is then read through index 1.
    SendCommand(&main, CRavoDlg::kFirstProfileButtonId);
    ASSERT_EQ(main.ProfileAt(1).buttons[4], (ButtonBinding{4, Macro, 17, Back}));

    ShowMacroPage();
    ASSERT_EQ(macros.List().SelectedRow()->id, 17);
    {
        PopupDriver driver([](CPopDlg& top) { Click(top, CPopDlg::kOkId); });
        ClickShown(macros, CMacroSettingsDlg::kDeleteId);
    }
    // Ids 16 and 17 were given out and 17 is free in the list again, but profile 2 still refers to
    // it. Giving it to "Aim" would silently bind that profile's button to the wrong macro, so 18
    // is expected.
    NewMacro(macros, "Aim");
    EXPECT_EQ(ListRows(macros), (Rows{{"Fire", 16}, {"Aim", 18}}));

    // Profile 2's next store finds no macro 17, and its button falls back.
    SendCommand(&main, CRavoDlg::kFirstProfileButtonId + 1);
    SendCommand(&main, CRavoDlg::kFirstProfileButtonId);
    EXPECT_EQ(main.ProfileAt(1).buttons[4], (ButtonBinding{4, Back, 0, Back}));
}

TEST_F(MacroWindowTest, StopRecordSavesTheMacrosAtOnce) {
    Open();
    CMacroSettingsDlg& macros = StartRecordingBurst();
    ClickShown(macros, CMacroSettingsDlg::kStopRecordId);

    // A separate MacroSet reads the folder while the window is still open and no Apply was sent,
    // so what it finds can't come from the save at exit.
    MacroSet saved;
    saved.SetFolder(MacroFolder());
    saved.LoadMacros();
    EXPECT_EQ(saved.CopyMacroForProfile(16), (ProfileMacro{u"Burst", 16, {Down(kA), Up(kA)}}));
    EXPECT_TRUE(warnings.empty());
}

// A stray file where a save puts its staging folder makes every save fail.
void BlockMacroSaves() {
    // Creates just the parent, not the macro folder itself, so that FailedSaveAtExit can check
    // that a failed save leaves no macro folder behind.
    std::filesystem::create_directories(std::filesystem::path(MacroFolder()).parent_path());
    WriteBytes(StagingFolderFor(MacroFolder()), {1});
}

struct FailedSaveCase : NamedCase {
    bool stopRecord; // the save of "Stop Record", else an Apply's
    bool mouse;
    bool mouseNotFoundToo;
};

class FailedMacroSave : public MacroWindowTest,
                        public testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedMacroSave, IsToldAndLosesNothing) {
    const FailedSaveCase& c = GetParam();
    SaveMacroFiles({{u"Old", 16, {Down(kB), Up(kB)}}});
    const std::vector<std::uint8_t> oldFile = ReadBytes(MacroFolder() + "/Old.macro");
    if (!c.mouse) {
        // Unplugged before Open(), so the window starts without a mouse. Open() clears the
        // warnings of the start, which leaves those of the save to be compared.
        mouse.Unplug();
    }
    TestMainWindow& main = Open();
    CMacroSettingsDlg& macros = StartRecordingBurst();
    // The way is blocked only now, after "Old" was saved and loaded. In the Apply cases the
    // recording is still running when the save fails.
    BlockMacroSaves();
    if (c.stopRecord) {
        ClickShown(macros, CMacroSettingsDlg::kStopRecordId);
    } else {
        SendCommand(&main, CRavoDlg::kApplyButtonId);
        FinishDeviceJobs();
    }

    // The comparison covers the order too: the failed save is told first, then the missing mouse.
    std::vector<std::string> told{macros.SaveFailureText(false).toStdString()};
    if (c.mouseNotFoundToo) {
        told.push_back(kMouseNotFound);
    }
    EXPECT_EQ(warnings, told);
    EXPECT_THAT(warnings.front(), testing::HasSubstr(MacroFolder()));
    // On disk nothing has changed, with "Old" the same byte for byte and no trace of "Burst",
    // while the page still holds both macros for a later save.
    EXPECT_EQ(FilesIn(MacroFolder()), (std::set<std::string>{"Old.macro", "macroList.dat"}));
    EXPECT_EQ(ReadBytes(MacroFolder() + "/Old.macro"), oldFile);
    EXPECT_EQ(ListRows(macros), (Rows{{"Old", 16}, {"Burst", 17}}));
    EXPECT_EQ(macros.CopyMacroForProfile(17), (ProfileMacro{u"Burst", 17, {Down(kA), Up(kA)}}));

    // Once the way is clear the next save keeps both.
    std::filesystem::remove(StagingFolderFor(MacroFolder()));
    warnings.clear();
    // The same Apply serves the case without a mouse, so the macros must reach the disk even when
    // there is no device to write to.
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    FinishDeviceJobs();
    EXPECT_EQ(FilesIn(MacroFolder()),
              (std::set<std::string>{"Old.macro", "Burst.macro", "macroList.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Saves, FailedMacroSave,
                         testing::Values(FailedSaveCase{{"ApplyWithMouse"}, false, true, false},
                                         FailedSaveCase{{"ApplyWithoutMouse"}, false, false, true},
                                         FailedSaveCase{{"StopRecord"}, true, true, false}),
                         CaseName());

struct ExitSaveCase : NamedCase {
    bool unattended; // ended by a signal or the session, else by "Exit"
};

class FailedSaveAtExit : public MacroWindowTest,
                         public testing::WithParamInterface<ExitSaveCase> {};

TEST_P(FailedSaveAtExit, IsToldInAMessageOrOnStderr) {
    Open();
    CMacroSettingsDlg& macros = ShowMacroPage();
    NewMacro(macros, "Fire");
    // The text is fetched now because the page is destroyed with the window, before the
    // comparison. The argument is true here, unlike the false used for saves while the program
    // goes on.
    const std::string lost = macros.SaveFailureText(true).toStdString();
    BlockMacroSaves();
    if (GetParam().unattended) {
        window->EndUnattended();
    }
    // The capture spans just the window's destruction, which is when the failing save takes place.
    testing::internal::CaptureStderr();
    window.reset();
    const std::string err = testing::internal::GetCapturedStderr();

    // With nobody there to read a message, the text must go to stderr alone; on a normal exit it
    // must be a warning alone.
    if (GetParam().unattended) {
        EXPECT_TRUE(warnings.empty());
        EXPECT_THAT(err, testing::HasSubstr(lost));
    } else {
        EXPECT_EQ(warnings, std::vector<std::string>{lost});
        EXPECT_THAT(err, testing::Not(testing::HasSubstr(lost)));
    }
    EXPECT_FALSE(std::filesystem::exists(MacroFolder()));
}

INSTANTIATE_TEST_SUITE_P(Ends, FailedSaveAtExit,
                         testing::Values(ExitSaveCase{{"Exit"}, false},
                                         ExitSaveCase{{"Unattended"}, true}),
                         CaseName());

} // namespace
} // namespace torvik::test
