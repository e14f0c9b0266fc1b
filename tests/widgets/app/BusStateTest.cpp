// What the main window tells other programs on the bus and does for them: the mouse's state and
// active profile as every switch leaves it, selects asked for that wait their turn, and the
// settings of background following and notifications with their file.
#include "MainWindowFixture.h"
#include "app/dialogs/CSwitchingDlg.h"
#include "app/dialogs/SwitchingDialogLayout.h"
#include "device/DeviceCommands.h"
#include "device/Reports.h"
#include "skin/ControlMessages.h"
#include "skin/buttons/CVixCheckBox.h"
#include "switching/ProgramSettings.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

namespace torvik::test {
namespace {

using testing::HasSubstr;

class BusStateTest : public MainWindowTest {
protected:
    // Recording starts before any test opens its window, so Selects() also sees what the window
    // sends during its start.
    BusStateTest() { RecordTrace(); }

    // The slots the mouse was told to select, in order.
    std::vector<int> Selects() {
        // The trace holds slots counted from 0, while the bus numbers profiles from 1: Select(5)
        // shows up here as 4.
        std::vector<int> selected;
        for (const TraceRecord& record : Trace()) {
            if (record.direction == TraceRecord::Direction::Set &&
                record.reportId == CommandReport::Id &&
                record.command == CommandCode::SelectProfile) {
                selected.push_back(record.slot);
            }
        }
        return selected;
    }

    // Asks for profile over the bus; the answer lands in the returned optional.
    std::shared_ptr<std::optional<ConfigService::Answer>> Select(uint profile) {
        // The callback owns a share of the optional, so an answer that comes late still lands in
        // live memory. An empty optional means not answered yet, which lets a test tell a refusal
        // given at once from a request still waiting.
        auto answer = std::make_shared<std::optional<ConfigService::Answer>>();
        window->SelectForCaller(profile,
                                [answer](const ConfigService::Answer& given) { *answer = given; });
        return answer;
    }

    QVariant Property(const char* name) { return window->Service().Properties().value(name); }
};

TEST_F(BusStateTest, ActiveProfileFollowsEverySwitchAndTheMouseState) {
    TestMainWindow& main = Open();
    EXPECT_EQ(Property("Connected"), true);
    EXPECT_EQ(Property("FirmwareVersion"), QStringLiteral("3.93"));
    // Zero can stand for unknown because profile numbers on the bus start at 1.
    EXPECT_EQ(Property("ActiveProfile"), 0u) << "not read yet";

    // The poll only queues its read for the device thread; the property can change only after that
    // job and its result have been handled, hence the FinishDeviceJobs() before looking.
    main.Follower().PollActiveProfile();
    FinishDeviceJobs();
    EXPECT_EQ(Property("ActiveProfile"), 1u);

    // The window's own Apply selects the profile shown.
    SendCommand(&main, CRavoDlg::kFirstProfileButtonId + 2);
    EXPECT_EQ(Property("ActiveProfile"), 1u) << "a click alone sends nothing";
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    // The button with offset 2 is index 2 and slot 2 on the mouse, which the bus calls profile 3.
    ASSERT_TRUE(WaitFor([&] { return Property("ActiveProfile") == 3u; }));

    // A select over the bus, and the mouse's own button found by the poll.
    const auto answer = Select(5);
    ASSERT_TRUE(WaitFor([&] { return answer->has_value(); }));
    EXPECT_EQ((*answer)->errorName, "");
    EXPECT_EQ(Property("ActiveProfile"), 5u);
    EXPECT_EQ(main.CurrentProfileIndex(), 4) << "the window follows";
    mouse.PressProfileButton(); // slot 4 -> 0
    main.Follower().PollActiveProfile();
    FinishDeviceJobs();
    EXPECT_EQ(Property("ActiveProfile"), 1u);
    // Slot 2 comes from the Apply and slot 4 from Select(5). The bare click and the switch made on
    // the mouse itself must add nothing, so a follower that echoed a switch back as a select would
    // fail here.
    EXPECT_EQ(Selects(), (std::vector<int>{2, 4}));
}

TEST_F(BusStateTest, ProfilesShowTheirNamesAndWhetherTheyAreEnabled) {
    TestMainWindow& main = Open();
    main.ProfileMenus().Run(3, 5); // Disable/Enable of profile 4
    // A name changed in the record reaches the bus with the next change its button shows.
    main.ProfileAt(1).name = u"Work";
    // The two runs are a pair: the first disables profile 2 and the second enables it again, so
    // the final list differs from the start only by the new name.
    main.ProfileMenus().Run(1, 5);
    main.ProfileMenus().Run(1, 5); // enabled again
    const QList<BusProfile> profiles = Property("Profiles").value<QList<BusProfile>>();
    // The size is asserted, not just expected, because the lines below index the list up to 3.
    ASSERT_EQ(profiles.size(), 5);
    EXPECT_EQ(profiles[0], (BusProfile{1, true, QStringLiteral("Profile1")}));
    EXPECT_EQ(profiles[1], (BusProfile{2, true, QStringLiteral("Work")}));
    EXPECT_EQ(profiles[3], (BusProfile{4, false, QStringLiteral("Profile4")}));
}

TEST_F(BusStateTest, SelectsWaitForAnApplyAndAnAnalysisAndALaterChoiceWins) {
    TestMainWindow& main = Open();
    {
        // While this lock is held the Apply stays busy. The inner scope ends before the next wait,
        // since an Apply that could not finish would never let the waiting select go out.
        const std::lock_guard holdApplies(ApplyLock());
        SendCommand(&main, CRavoDlg::kApplyButtonId);
        ASSERT_TRUE(WaitFor([&] { return main.Applies().Busy(); }));
        const auto answer = Select(2);
        // Gives an answer sent too early the chance to be delivered; without this turn of the
        // event loop the check below could pass for the wrong reason.
        QCoreApplication::processEvents();
        EXPECT_FALSE(answer->has_value()) << "answered before the Apply ended";
        EXPECT_TRUE(Selects().empty());
    }
    ASSERT_TRUE(WaitFor([&] { return Selects().size() == 2; }));
    EXPECT_EQ(Selects(), (std::vector<int>{0, 1})) << "the Apply's select, then the asked one";

    main.Worker().HoldCommands(); // a surface analysis measures
    // Both requests are held back, and only one can wait. Choosing profile 4 answers the request
    // for profile 3 inside the second call, which is why the next line looks without running the
    // event loop.
    const auto superseded = Select(3);
    const auto later = Select(4);
    ASSERT_TRUE(superseded->has_value());
    EXPECT_EQ((*superseded)->errorName, ConfigService::kNotSelected);
    EXPECT_THAT((*superseded)->message.toStdString(), HasSubstr("another profile was chosen"));
    FinishDeviceJobs();
    EXPECT_FALSE(later->has_value()) << "sent while the analysis measured";
    main.Worker().ReleaseCommands();
    ASSERT_TRUE(WaitFor([&] { return later->has_value(); }));
    EXPECT_EQ((*later)->errorName, "");
    // Slot 3 is profile 4. Slot 2, the superseded profile 3, must not appear even after the
    // release.
    EXPECT_EQ(Selects(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(main.CurrentProfileIndex(), 3);
}

TEST_F(BusStateTest, ASelectWithoutTheMouseIsAnErrorAndDisabledOrUnknownOnesAreNotSent) {
    TestMainWindow& main = Open();
    main.ProfileMenus().Run(2, 5); // profile 3 disabled
    struct Case {
        uint profile;
        const char* error;
        const char* message;
    };
    // One profile that exists but is disabled, one number just below the valid range of 1 to 5 and
    // one far above it.
    const Case cases[] = {
        {3, ConfigService::kProfileDisabled, "Profile 3 (Profile3) is disabled"},
        {0, ConfigService::kUnknownProfile, "There is no profile 0"},
        {77, ConfigService::kUnknownProfile, "There is no profile 77"},
    };
    for (const Case& c : cases) {
        const auto answer = Select(c.profile);
        // No event loop runs between the request and this look, so the refusal has to come from
        // within the call, before the mouse is involved.
        ASSERT_TRUE(answer->has_value()) << "refused at once";
        EXPECT_EQ((*answer)->errorName, c.error);
        EXPECT_THAT((*answer)->message.toStdString(), HasSubstr(c.message));
    }
    // Drains the device thread first, so that a select wrongly queued for it would be in the trace
    // by the time it is checked.
    FinishDeviceJobs();
    EXPECT_TRUE(Selects().empty());

    mouse.Unplug();
    // Profile 2 exists and is enabled, so this request passes the checks above and fails only when
    // the mouse is tried. Its answer therefore has to be waited for.
    const auto answer = Select(2);
    ASSERT_TRUE(WaitFor([&] { return answer->has_value(); }));
    EXPECT_EQ((*answer)->errorName, ConfigService::kNotSelected);
    EXPECT_THAT((*answer)->message.toStdString(), HasSubstr("not connected"));
    EXPECT_EQ(main.CurrentProfileIndex(), 0);
}

TEST_F(BusStateTest, FollowingInTheBackgroundPollsWhileHiddenAndIsSaved) {
    TestMainWindow& main = Open();
    EXPECT_FALSE(main.Settings().followInBackground) << "off by default";
    main.inFront = false;
    mouse.PressProfileButton();
    // The button has moved the mouse to slot 1, but with the window not in front and following
    // off, the poll must not pick that up.
    main.Follower().PollActiveProfile();
    FinishDeviceJobs();
    EXPECT_EQ(main.CurrentProfileIndex(), 0) << "a hidden window leaves the mouse alone";

    // Only the setting changes here. The mouse has stood in slot 1 since the press above, so the
    // same poll now moves the window to index 1 and the bus to profile 2.
    main.SetFollowInBackground(true);
    main.Follower().PollActiveProfile();
    FinishDeviceJobs();
    EXPECT_EQ(main.CurrentProfileIndex(), 1);
    EXPECT_EQ(Property("ActiveProfile"), 2u);
    EXPECT_TRUE(warnings.empty());

    main.SetNotifyProfileChanges(true);
    // From here on the reference main is dangling and must not be used. Closing the window first
    // also means that the values checked next come from the file, and the second Open() has to
    // read them itself.
    window.reset();
    const ProgramSettings saved = LoadProgramSettings(ProgramSettingsPath()).settings;
    EXPECT_TRUE(saved.followInBackground);
    EXPECT_TRUE(saved.notifyProfileChanges);
    TestMainWindow& again = Open();
    EXPECT_TRUE(again.Follower().FollowsInBackground()) << "read back at the start";
}

TEST_F(BusStateTest, TheSwitchingDialogsCheckBoxesShowAndChangeTheSettings) {
    TestMainWindow& main = Open();
    // One setting is on and the other off before the dialog opens, so check boxes wired to each
    // other's setting would be noticed.
    main.SetNotifyProfileChanges(true);
    main.ShowSwitchingDialog();
    CSwitchingDlg* dialog = main.SwitchingDialog();
    ASSERT_NE(dialog, nullptr);
    // The cast gives null both for a missing control and for one of another type; the asserts
    // below stop the test before it clicks on either.
    auto* follow =
        dynamic_cast<CVixCheckBox*>(FindControl(dialog, switching_layout::kFollowInBackground.id));
    auto* notify =
        dynamic_cast<CVixCheckBox*>(FindControl(dialog, switching_layout::kNotifyChanges.id));
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(notify, nullptr);
    EXPECT_FALSE(follow->IsChecked());
    EXPECT_TRUE(notify->IsChecked());

    QTest::mouseClick(follow, Qt::LeftButton);
    EXPECT_TRUE(follow->IsChecked());
    EXPECT_TRUE(main.Follower().FollowsInBackground());
    QTest::mouseClick(notify, Qt::LeftButton);
    EXPECT_FALSE(main.Settings().notifyProfileChanges);
    // The dialog is still open and was not confirmed: each click has to reach the file by itself.
    const ProgramSettings saved = LoadProgramSettings(ProgramSettingsPath()).settings;
    EXPECT_TRUE(saved.followInBackground);
    EXPECT_FALSE(saved.notifyProfileChanges);
}

TEST_F(BusStateTest, ADamagedSettingsFileIsToldKeptAsideAndTheDefaultsUsed) {
    const std::string path = ProgramSettingsPath();
    // An output stream creates the file but not its folder, so the folder has to be made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "version=1\nfollow-in-background=often\n";
    window = std::make_unique<TestMainWindow>(link, pointerSettings);
    window->Initialise(nullptr);
    window->show();
    window->FinishStart();
    // Searches afresh on each call, because warnings may grow while the test waits and an iterator
    // kept from before could be invalid. Matching the file name skips unrelated warnings.
    const auto told = [&] {
        return std::find_if(warnings.begin(), warnings.end(), [](const std::string& text) {
            return text.find("settings.conf") != std::string::npos;
        });
    };
    // Must stop the test on failure, as the lines below dereference the iterator found.
    ASSERT_TRUE(WaitFor([&] { return told() != warnings.end(); })) << "the start told nothing";
    EXPECT_THAT(*told(), HasSubstr(path + ", line 2: follow-in-background must be true or false"));
    EXPECT_THAT(*told(), HasSubstr("kept as " + path + ".damaged"));
    EXPECT_FALSE(window->Settings().followInBackground);
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
}

TEST_F(BusStateTest, ASettingThatCannotBeSavedIsToldAndStillHolds) {
    std::filesystem::create_directories(ProgramSettingsPath()); // a folder where the file goes
    TestMainWindow& main = Open();
    // Drops whatever the start said about the folder in the file's place, so that the single
    // warning counted below belongs to the failed save.
    warnings.clear();
    main.SetFollowInBackground(true);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0],
                HasSubstr("The settings could not be saved: " + ProgramSettingsPath()));
    // The failed save must not roll the setting back: it holds for the running window though the
    // file does not have it.
    EXPECT_TRUE(main.Follower().FollowsInBackground());
}

} // namespace
} // namespace torvik::test
