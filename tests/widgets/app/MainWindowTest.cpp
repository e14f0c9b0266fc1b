/*
 * Drives the main window with the commands its buttons, menus and tray icon send, then checks the
 * order of page loads and stores, the simulated mouse's memory, the files written and the warnings
 * shown. Whatever the start must see, such as saved profiles, `realPages` or `pollPeriod`, is set
 * before `Open()`. Device work runs on another thread, so a test calls `FinishDeviceJobs()` or
 * waits for a condition before it looks at results. Several tests take `ApplyLock()` themselves to
 * hold an Apply in mid-run and see what the window does meanwhile. Profile and slot indexes count
 * from 0, while captions and file names count from 1.
 */
#include "MainWindowFixture.h"
#include "app/TrayIcon.h"
#include "app/dialogs/CFwOutOfDate.h"
#include "app/dialogs/CRenameDlg.h"
#include "app/dialogs/CSwitchingDlg.h"
#include "app/dialogs/SwitchingDialogLayout.h"
#include "device/ConfigImage.h"
#include "device/DeviceCommands.h"
#include "device/Reports.h"
#include "pages/CMacroSettingsDlg.h"
#include "pages/CSensorDlg.h"
#include "pages/CSupportDlg.h"
#include "pages/popup/CPopDlg.h"
#include "profiles/Folders.h"
#include "profiles/ProfileFile.h"
#include "profiles/json/ProfileJson.h"
#include "skin/Skin.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixComboButton.h"
#include "skin/buttons/CVixMenu.h"
#include "skin/lists/CVixEdit.h"
#include "skin/lists/CVixStatic.h"
#include "switching/SwitchingRulesFile.h"

#include <QTimer>
#include <QWindow>
#include <filesystem>

namespace torvik::test {
namespace {

using Log = ProtocolLog;

// What the log holds when the shown pages are gathered into profile 1. The order is part of the
// check, since the log is compared as a list. The macro and support pages write no entry here.
const Log kStoreProfile1 = {"store mouse Profile1", "store sensor Profile1",
                            "store lighting Profile1"};

// The record is saved before the window exists, so its name and disabled state can reach the
// button only through the file read at start. Profile 4 has no file and keeps its default caption.
TEST_F(MainWindowTest, StartsOnTheMousePageWithProfile1AndItsFiles) {
    // Slot 2 is the third profile, so its file decides what button 2 shows.
    Profile saved = CreateProfileRecord(2, ProfileFolder());
    saved.name = u"Aim";
    saved.enabled = 0;
    ASSERT_TRUE(SaveProfile(saved, saved.filePath));

    TestMainWindow& main = Open();
    EXPECT_EQ(main.windowTitle(), "TORVIK Software");
    EXPECT_EQ(main.size(), QSize(800, 600));
    EXPECT_EQ(main.Pages().ShownPage(), CRavoDlg::MousePage);
    EXPECT_EQ(main.CurrentProfileIndex(), 0);
    EXPECT_TRUE(main.ProfileButton(0)->IsSelected());
    EXPECT_EQ(main.ProfileButton(2)->Caption(), "Aim");
    EXPECT_FALSE(main.ProfileButton(2)->isEnabled());
    EXPECT_TRUE(main.ProfileButton(2)->Pictures().disabled.has_value()) << "greyed at once";
    EXPECT_TRUE(main.ProfileButton(2)->Pictures().hover.has_value()) << "once the window is up";
    EXPECT_EQ(main.ProfileButton(3)->Caption(), "Profile4");
    EXPECT_TRUE(pointerSettings.fullWindowDragging);
    // The version number is shown with two decimals: 393 becomes "3.93", just as 392 becomes
    // "3.92" in the replug test.
    EXPECT_EQ(main.Pages().SupportPageDialog()->FirmwareText(), "3.93");
}

// Builds the window by hand instead of through `Open()`, to stop between `Initialise()` and
// `FinishStart()`. In that gap only the mouse page has been loaded, and a command must work
// without the pages still to come.
TEST_F(MainWindowTest, PagesNotShownAreMadeOnceTheWindowIsUpWithTheProfileShown) {
    window = std::make_unique<TestMainWindow>(link, pointerSettings);
    TestMainWindow& main = *window;
    main.Initialise(nullptr);
    EXPECT_EQ(main.log, (Log{"load mouse Profile1"}))
        << "the first paint needs the mouse page only";

    // The switch stores and loads just the page that exists. Pages made later have to start from
    // profile 3, not from the profile that was shown when the window was made.
    SendCommand(&main, CRavoDlg::kFirstProfileButtonId + 2);
    EXPECT_EQ(main.log,
              (Log{"load mouse Profile1", "store mouse Profile1", "load mouse Profile3"}));
    main.log.clear();
    // Asking for the page creates it and loads the shown profile into it at once, so a caller
    // never gets a page with no profile in it.
    ASSERT_NE(main.Pages().ProfilePageAt(CRavoDlg::LightingPage), nullptr) << "made when asked for";
    EXPECT_EQ(main.log, (Log{"load lighting Profile3"}));

    main.log.clear();
    // Only the sensor page is loaded here. The lighting page was already made on request, and a
    // second "load lighting" entry would mean it was made or loaded twice.
    main.FinishStart();
    EXPECT_EQ(main.log, (Log{"load sensor Profile3"}));
    EXPECT_NE(main.Pages().SupportPageDialog(), nullptr);
    main.log.clear();
    // A page change stores all three profile pages, not just the one being left, and loads nothing
    // because the profile stays the same.
    SendCommand(&main, CRavoDlg::kFirstPageButtonId + CRavoDlg::SensorPage);
    EXPECT_EQ(main.log,
              (Log{"store mouse Profile3", "store sensor Profile3", "store lighting Profile3"}));
}

// Pressing the button of the page already shown must have no effect at all, while a real page
// change gathers the pages into the record first.
TEST_F(MainWindowTest, PageButtonOfTheShownPageStoresNothing) {
    TestMainWindow& main = Open();
    SendCommand(&main, CRavoDlg::kFirstPageButtonId + CRavoDlg::MousePage);
    EXPECT_TRUE(main.log.empty());

    SendCommand(&main, CRavoDlg::kFirstPageButtonId + CRavoDlg::LightingPage);
    EXPECT_EQ(main.log, kStoreProfile1);
    EXPECT_EQ(main.Pages().ShownPage(), CRavoDlg::LightingPage);
    EXPECT_TRUE(main.Pages().PageButton(CRavoDlg::LightingPage)->IsSelected());
    EXPECT_FALSE(main.Pages().PageButton(CRavoDlg::MousePage)->IsSelected());
}

// Unlike a page button, the button of the profile already shown is not ignored: it stores the
// pages and loads them again from the same record.
TEST_F(MainWindowTest, ProfileButtonStoresIntoTheShownProfileAndLoadsTheChosenOne) {
    TestMainWindow& main = Open();
    SendCommand(&main, CRavoDlg::kFirstProfileButtonId);
    // Stores must come before loads. The other way round, the load would overwrite what was
    // entered on the pages before it reached the record.
    Log expected = kStoreProfile1;
    expected.insert(expected.end(),
                    {"load mouse Profile1", "load sensor Profile1", "load lighting Profile1"});
    EXPECT_EQ(main.log, expected);

    main.log.clear();
    SendCommand(&main, CRavoDlg::kFirstProfileButtonId + 3);
    // The stores still name Profile1 although button 3 was pressed: the pages go into the profile
    // being left, and only then does the current index become 3.
    expected = kStoreProfile1;
    expected.insert(expected.end(),
                    {"load mouse Profile4", "load sensor Profile4", "load lighting Profile4"});
    EXPECT_EQ(main.log, expected);
    EXPECT_EQ(main.CurrentProfileIndex(), 3);
    EXPECT_TRUE(main.ProfileButton(3)->IsSelected());
    EXPECT_FALSE(main.ProfileButton(0)->IsSelected());
    // A default-made `Memory` stands for a mouse nobody has written to, so equality shows that the
    // switch stayed inside the program.
    EXPECT_EQ(mouse.GetMemory(), VirtualMouse::Memory{}) << "nothing is sent on a switch";
}

// A load sets the sensor page's separate switch without a click; the window's re-skin request
// after it brings the step columns to the switch's mode.
TEST_F(MainWindowTest, ProfileSwitchShowsTheStepColumnsOfItsMode) {
    // Profile 2 gets separate X and Y steps in its file, while profile 1 keeps the default, so
    // switching between the two changes the mode each time.
    Profile separate = CreateProfileRecord(1, ProfileFolder());
    separate.separateXY = 1;
    ASSERT_TRUE(SaveProfile(separate, separate.filePath));
    // The checks below look at the sensor page's own controls, so the test needs the real pages
    // rather than ones that just log their calls.
    realPages = true;
    TestMainWindow& main = Open();
    main.ShowPage(CRavoDlg::SensorPage);
    const PageDialog* sensor = main.Pages().PageAt(CRavoDlg::SensorPage);
    const auto* stepX = dynamic_cast<CVixStatic*>(FindControl(sensor, CSensorDlg::kStepXIds[0]));
    const auto* column = dynamic_cast<CVixStatic*>(FindControl(sensor, CSensorDlg::kColumnIds[0]));
    ASSERT_NE(stepX, nullptr);
    ASSERT_NE(column, nullptr);

    // Profile 2 comes first because the window starts on profile 1. Both rounds are then real
    // changes of mode, to separate and back, and neither merely confirms the starting state.
    for (const int shown : {1, 0}) {
        SCOPED_TRACE(shown);
        SendCommand(&main, CRavoDlg::kFirstProfileButtonId + shown);
        const bool separateRows = shown == 1;
        EXPECT_EQ(stepX->isVisible(), separateRows);
        // The column's background is the part of the page picture lying under it, taken from the
        // pressed picture for separate rows and from the normal one otherwise. Comparing it with a
        // fresh cut at the same geometry shows that the column was skinned again after the load.
        EXPECT_EQ(column->BackgroundImage(),
                  Skin::Instance().SkinPicture(
                      SkinFamily::SensorPage, separateRows ? SkinState::Pressed : SkinState::Normal,
                      column->geometry()));
    }
}

// A poll asks the mouse for its active slot and switches the window to it, but a window that is
// not in front must leave both the profile and the remembered slot alone.
TEST_F(MainWindowTest, PollFollowsTheMouseOnlyWhileInFrontAndIdle) {
    TestMainWindow& main = Open();
    mouse.PressProfileButton();
    mouse.PressProfileButton(); // slot 2

    main.inFront = false;
    main.Follower().PollActiveProfile();
    FinishDeviceJobs();
    EXPECT_EQ(main.CurrentProfileIndex(), 0);
    // The slot must not be remembered here. If 2 were already stored, the next poll would take it
    // for unchanged and the window would stay on profile 1.
    EXPECT_EQ(main.Follower().LastActiveSlot(), DeviceFollower::kNoActiveSlot);

    main.inFront = true;
    main.Follower().PollActiveProfile();
    FinishDeviceJobs();
    EXPECT_EQ(main.CurrentProfileIndex(), 2);
    EXPECT_EQ(main.Follower().LastActiveSlot(), 2);
    // Following the mouse also applies the profile's pointer settings to the system, once for each
    // change of slot. The count is asserted first because the next line reads element 0.
    ASSERT_EQ(pointerSettings.AppliedCount(), 1u);
    EXPECT_EQ(pointerSettings.applied[0], ApplyWindowsMouseSettings(main.CurrentProfile()));

    main.log.clear();
    main.Follower().PollActiveProfile(); // the same slot again changes nothing
    FinishDeviceJobs();
    EXPECT_TRUE(main.log.empty());
    EXPECT_EQ(pointerSettings.AppliedCount(), 1u);
}

// The period has to be set before the window starts. One press moves the mouse from slot 0 to slot
// 1, and the test waits for the result because it does not start the poll itself.
TEST_F(MainWindowTest, WithAPeriodThePollRunsByItself) {
    pollPeriod = std::chrono::milliseconds(10);
    TestMainWindow& main = Open();
    mouse.PressProfileButton();
    EXPECT_TRUE(WaitFor([&] { return main.CurrentProfileIndex() == 1; }));
    EXPECT_EQ(main.Follower().LastActiveSlot(), 1);
}

// Before the first poll the remembered slot is `kNoActiveSlot`, which differs from 0, so even slot
// 0 counts as a change. The log then has three stores and three loads, six entries.
TEST_F(MainWindowTest, FirstPollSwitchesEvenToSlot0) {
    TestMainWindow& main = Open();
    main.Follower().PollActiveProfile();
    FinishDeviceJobs();
    EXPECT_EQ(main.Follower().LastActiveSlot(), 0);
    EXPECT_EQ(main.log.size(), 6u) << "store and reload of profile 1";
}

// An Apply and a poll both use the mouse, so the poll must stand back while an Apply is busy. One
// press puts the mouse on slot 1, a slot the poll could have reported.
TEST_F(MainWindowTest, NoPollWhileAnApplyRuns) {
    TestMainWindow& main = Open();
    mouse.PressProfileButton();
    {
        // The running Apply needs this lock, so holding it here keeps the Apply busy for as long
        // as the block lasts.
        const std::lock_guard holdApplies(ApplyLock());
        SendCommand(&main, CRavoDlg::kApplyButtonId);
        // Started once the firmware check has answered.
        ASSERT_TRUE(WaitFor([&] { return main.Applies().Busy(); }));
        EXPECT_EQ(main.cursor().shape(), Qt::BusyCursor) << "the window shows that it works";
        main.Follower().PollActiveProfile();
        EXPECT_EQ(main.Follower().LastActiveSlot(), DeviceFollower::kNoActiveSlot);
    }
    // The lock was given up at the end of the block. Waiting for the device jobs while still
    // holding it would never end, because the Apply could not go on.
    FinishDeviceJobs();
    EXPECT_FALSE(main.Applies().Busy());
    EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
    // The Apply selected profile 1's slot; the poll now reports it.
    main.Follower().PollActiveProfile();
    FinishDeviceJobs();
    EXPECT_EQ(main.Follower().LastActiveSlot(), 0);
}

// Plug events carry a device path, and only one that names the mouse's vendor and product in the
// expected form may close or open the link.
TEST_F(MainWindowTest, UnplugAndReplugFollowTheMatchingDevice) {
    TestMainWindow& main = Open();
    const std::string path = "/dev/hidraw3#VID_22d4&PID_1316";

    // The text holds both numbers, but in another form and order. A looser search would close the
    // link to a mouse that is still plugged in.
    main.Follower().OnDeviceChange({DeviceEvent::Kind::Removal, "1316:22D4 keyboard"});
    FinishDeviceJobs();
    EXPECT_TRUE(link.deviceOpen()) << "a path starting with 1316 does not match";

    mouse.Unplug();
    main.Follower().OnDeviceChange({DeviceEvent::Kind::Removal, path});
    FinishDeviceJobs();
    EXPECT_FALSE(link.deviceOpen());
    EXPECT_EQ(main.Pages().SupportPageDialog()->FirmwareText(), "-.--");

    // A version other than the first one shows that the text comes from a new read and not from a
    // remembered value. Being below 393, it also has to bring up the firmware dialog.
    mouse.SetFirmwareVersion(392);
    mouse.Plug();
    // The pause is long enough that the single `processEvents()` call right after the event still
    // finds the link closed. The later wait then lets the pause run out.
    main.Follower().SetArrivalPause(std::chrono::milliseconds(300));
    main.Follower().OnDeviceChange({DeviceEvent::Kind::Arrival, path});
    QCoreApplication::processEvents();
    EXPECT_FALSE(link.deviceOpen()) << "the mouse is left to settle first";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return main.Pages().SupportPageDialog()->FirmwareText() == "3.92"; }, 10000))
        << main.Pages().SupportPageDialog()->FirmwareText().toStdString();
    EXPECT_TRUE(link.deviceOpen());
    EXPECT_TRUE(main.FirmwareDialog()->isVisible());
}

// What the support page shows for a mouse plugged in again, with something happening while the
// window leaves it to settle.
enum class ArrivalCase {
    OpenedMeanwhile, // something opened the mouse during the pause (a tray click)
    DuringAnApply,   // an Apply was started and is still writing
    FailingRead,     // the mouse does not answer the version read
};

class Arrival : public MainWindowTest, public testing::WithParamInterface<ArrivalCase> {};

// The mouse is absent at start, so the version text begins as "-.--" and a later number can only
// come from the arrival. Each case disturbs the arrival differently, and the link must end up open
// in all of them.
TEST_P(Arrival, ReadsTheVersionOfEveryArrival) {
    const ArrivalCase c = GetParam();
    mouse.Unplug();
    TestMainWindow& main = Open();
    ASSERT_EQ(main.Pages().SupportPageDialog()->FirmwareText(), "-.--");
    // Declared for all cases but locked in just one, so the lock can outlive the `if` block and be
    // released further down.
    std::unique_lock holdApplies(ApplyLock(), std::defer_lock);
    if (c == ArrivalCase::DuringAnApply) {
        // The Apply waits at the lock, on the device thread, before it opens the mouse.
        holdApplies.lock();
        SendCommand(&main, CRavoDlg::kApplyButtonId);
        ASSERT_TRUE(WaitFor([&] { return main.Applies().Busy(); }));
    }
    mouse.Plug();
    main.Follower().SetArrivalPause(std::chrono::milliseconds(0));
    main.Follower().OnDeviceChange({DeviceEvent::Kind::Arrival, "/dev/hidraw3#VID_22d4&PID_1316"});
    // The pause has not ended yet: nothing was handled since the event.
    switch (c) {
    case ArrivalCase::OpenedMeanwhile:
        // With the link already open, the arrival must not conclude that there is nothing left to
        // do, since the version has still not been read.
        ASSERT_TRUE(link.OpenDevice());
        break;
    case ArrivalCase::DuringAnApply:
        break;
    case ArrivalCase::FailingRead:
        mouse.FailTransfers(100, TransportError::Other);
        break;
    }
    if (c == ArrivalCase::DuringAnApply) {
        // The arrival's job waits behind the Apply's.
        ASSERT_TRUE(WaitFor([&] { return main.Worker().Pending() == 2; }));
        // Delivers any answer that might already have come back, so the unchanged text shows that
        // the version was not read in the middle of the Apply.
        QCoreApplication::processEvents();
        EXPECT_EQ(main.Pages().SupportPageDialog()->FirmwareText(), "-.--") << "read while writing";
        holdApplies.unlock();
        FinishDeviceJobs();
    }
    // A failed read leaves the placeholder in place, which is also the text at the start. That is
    // why the wait below asks for an open link as well: on the text alone, the failing case would
    // pass before anything had happened.
    const QString expected = c == ArrivalCase::FailingRead ? "-.--" : "3.93";
    // The arrival was taken once the mouse is open; its version is shown by then.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return link.deviceOpen() &&
                   main.Pages().SupportPageDialog()->FirmwareText() == expected;
        },
        10000))
        << main.Pages().SupportPageDialog()->FirmwareText().toStdString();
    // Version 393 is new enough, and a version that could not be read is not treated as an old
    // one.
    EXPECT_FALSE(main.FirmwareDialog()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, Arrival,
                         testing::Values(ArrivalCase::OpenedMeanwhile, ArrivalCase::DuringAnApply,
                                         ArrivalCase::FailingRead));

// Apply, OK and Reset against firmware 392 (too old), 393 and a mouse whose read fails.
struct FirmwareCase {
    std::uint16_t version;
    bool readFails;
    bool blocked;
};

class FirmwareGateTest : public MainWindowTest, public testing::WithParamInterface<FirmwareCase> {};

// Opens the window with a readable mouse, then tries Apply and OK in turn, each starting from a
// closed link and with the dialog hidden, so that a visible dialog belongs to the button just
// pressed.
TEST_P(FirmwareGateTest, OldFirmwareBlocksApplyOkAndReset) {
    const FirmwareCase& c = GetParam();
    mouse.SetFirmwareVersion(c.version);
    TestMainWindow& main = Open();
    // This depends on the version alone, as no failures are queued yet. The third case therefore
    // shows the dialog at start, although its buttons are not blocked later.
    EXPECT_EQ(main.FirmwareDialog()->isVisible(), c.version < 393) << "checked at start";
    main.FirmwareDialog()->hide();
    for (const int button : {CRavoDlg::kApplyButtonId, CRavoDlg::kOkButtonId}) {
        // Closing the link makes the button's own check open the mouse and read the version again.
        link.CloseDevice();
        if (c.readFails) {
            mouse.FailTransfers(4, TransportError::Other);
        }
        SendCommand(&main, button);
        FinishDeviceJobs();
        EXPECT_EQ(main.FirmwareDialog()->isVisible(), c.blocked) << button;
        // The window disappears only when OK goes through. With 393, Apply leaves it visible and
        // OK hides it; with a readable 392 both leave it visible.
        EXPECT_EQ(main.isVisible(), c.blocked || button != CRavoDlg::kOkButtonId) << button;
        // A blocked button must not even write the profile files. When it is not blocked, the file
        // from the Apply round is still there in the OK round, so the same check holds twice.
        EXPECT_EQ(std::filesystem::exists(ProfileFolder() + "/Default1.profile"), !c.blocked);
        main.FirmwareDialog()->hide();
        // An OK that went through has hidden the window, so it is shown again before the next
        // step.
        main.show();
    }
    if (c.blocked) {
        SendCommand(&main, CRavoDlg::kResetButtonId); // would open the question otherwise
        FinishDeviceJobs();
        EXPECT_TRUE(main.FirmwareDialog()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, FirmwareGateTest,
                         testing::Values(FirmwareCase{392, false, true},
                                         FirmwareCase{393, false, false},
                                         FirmwareCase{392, true, false}));

// Files are written before the mouse is needed, so a missing mouse costs the user nothing that was
// entered. It leads to exactly one warning.
TEST_F(MainWindowTest, ApplyWithoutAMouseSavesFilesAndMacrosThenSaysSo) {
    mouse.Unplug();
    TestMainWindow& main = Open();
    // Selects a macro so that Apply has a macro file to write besides the list.
    main.Pages().MacroPageDialog()->Macros().SelectMacro(u"Burst", 16);
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    FinishDeviceJobs();
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(
            std::filesystem::exists(ProfileFolder() + "/Default" + std::to_string(i) + ".profile"));
    }
    EXPECT_TRUE(std::filesystem::exists(MacroFolder() + "/macroList.dat"));
    EXPECT_TRUE(std::filesystem::exists(MacroFolder() + "/Burst.macro"));
    EXPECT_EQ(warnings, std::vector<std::string>{"TORVIK mouse not found !"});
    // Apply gathers the pages into the shown record and loads nothing back.
    EXPECT_EQ(main.log, kStoreProfile1);
}

TEST_F(MainWindowTest, TwoQuickAppliesRunOneAfterTheOther) {
    TestMainWindow& main = Open();
    // Recording begins after the window is open, which keeps the exchanges of the start out of the
    // trace.
    RecordTrace();
    // Choosing profile 2 first makes the expected final command of each run "select1", which
    // differs from the slot 0 the mouse starts with.
    SendCommand(&main, CRavoDlg::kFirstProfileButtonId + 1);
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    FinishDeviceJobs();

    // Each run: firmware check, ten pages, select; the second starts after the first ended.
    std::vector<std::string> sequence;
    // Reduces the trace to the writes that matter: upload reports become "page" and the slot,
    // selections become "select" and the slot. Reads are skipped, and other commands add nothing,
    // so the firmware check does not appear in the sequence.
    for (const TraceRecord& record : Trace()) {
        if (record.direction != TraceRecord::Direction::Set) {
            continue;
        }
        if (record.reportId == UploadReportLayout::Id) {
            sequence.push_back("page" + std::to_string(record.slot));
        } else if (record.command == CommandCode::SelectProfile) {
            sequence.push_back("select" + std::to_string(record.slot));
        }
    }
    std::vector<std::string> oneRun;
    // Two pages for each of five slots make ten: page0, page0, page1, page1 and so on to page4,
    // page4, followed by select1.
    for (int slot = 0; slot < 5; ++slot) {
        oneRun.insert(oneRun.end(), 2, "page" + std::to_string(slot));
    }
    oneRun.push_back("select1");
    // Two whole runs end to end. Pages of the second run mixed into the first would change the
    // order and fail the comparison.
    std::vector<std::string> twoRuns = oneRun;
    twoRuns.insert(twoRuns.end(), oneRun.begin(), oneRun.end());
    EXPECT_EQ(sequence, twoRuns);
    EXPECT_EQ(mouse.GetMemory().activeSlot, 1);
    EXPECT_TRUE(warnings.empty());
}

// A waiting Apply must not carry a copy of the records from the moment of the click, or a change
// made in between would be missing from the file and the mouse.
TEST_F(MainWindowTest, AQueuedApplyWritesTheRecordsAsTheyAreWhenItStarts) {
    TestMainWindow& main = Open();
    std::unique_lock holdApplies(ApplyLock()); // the first Apply waits for it
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    // Both firmware checks answered: the first Apply runs (at the lock), the second is queued.
    ASSERT_TRUE(WaitFor([&] { return main.Applies().Busy() && main.Worker().Pending() == 1; }));
    // Done while the second Apply waits, as a rename or an import would.
    main.CurrentProfile().name = u"Renamed";
    holdApplies.unlock();
    FinishDeviceJobs();

    // The file is read back and the mouse's image is compared with one built from it, so file and
    // device must both hold the state the second Apply found.
    Profile saved = CreateProfileRecord(0, ProfileFolder());
    ASSERT_TRUE(LoadProfile(ProfileFolder() + "/Default1.profile", saved));
    EXPECT_EQ(saved.name, u"Renamed");
    EXPECT_EQ(mouse.GetMemory().images[0], BuildConfigImage(saved));
    EXPECT_TRUE(warnings.empty());
}

// Leaving the window with Cancel, OK or the close box, with or without a tray to come back from.
struct LeaveCase {
    const char* name;
    int buttonId; // 0: the close box
    bool trayAvailable;
};

// GoogleTest finds this through the parameter's namespace and prints the name when a case fails,
// where it would otherwise print the bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class LeaveWindow : public MainWindowTest, public testing::WithParamInterface<LeaveCase> {};

// The window is hidden in every case, and what differs is the request to end the program: none
// with a tray, exactly one without. Without that request a hidden window would leave the program
// running with no way to reach it.
TEST_P(LeaveWindow, HidesIntoTheTrayOrEndsTheProgramWithoutOne) {
    const LeaveCase& c = GetParam();
    TestMainWindow& main = Open();
    main.trayAvailable = c.trayAvailable;
    if (c.buttonId == 0) {
        main.close();
    } else {
        SendCommand(&main, c.buttonId);
    }
    // OK starts an Apply first, so hiding and ending may come only after the device work has
    // finished.
    FinishDeviceJobs();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(main.endRequests, c.trayAvailable ? 0 : 1);
}

// The last argument turns each case's name into the test's name. GoogleTest accepts only letters,
// digits and underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveWindow,
    testing::Values(LeaveCase{"CancelIntoTheTray", CRavoDlg::kCancelButtonId, true},
                    LeaveCase{"CancelWithoutATray", CRavoDlg::kCancelButtonId, false},
                    LeaveCase{"OkWithoutATray", CRavoDlg::kOkButtonId, false},
                    LeaveCase{"CloseBoxIntoTheTray", 0, true},
                    LeaveCase{"CloseBoxWithoutATray", 0, false}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ResetRestoresEveryProfileAndAppliesThem) {
    TestMainWindow& main = Open();
    // This reference is read again after both resets, so the records have to be overwritten in
    // place rather than replaced by new objects.
    Profile& fourth = main.ProfileAt(3);
    main.ProfileMenus().Run(3, 5); // Disable/Enable
    fourth.name = u"Aim";
    fourth.dpi1X = 4000;
    ASSERT_FALSE(main.ProfileButton(3)->isEnabled());

    // The answer is arranged before the command because the question is modal and must be answered
    // while the command is being handled. Here 2 cancels and 1 confirms.
    AnswerNextPopup(2);
    SendCommand(&main, CRavoDlg::kResetButtonId);
    FinishDeviceJobs();
    EXPECT_EQ(fourth.name, u"Aim") << "cancelled";

    AnswerNextPopup(1);
    SendCommand(&main, CRavoDlg::kResetButtonId);
    FinishDeviceJobs();
    EXPECT_EQ(fourth.enabled, 1u);
    EXPECT_TRUE(main.ProfileButton(3)->isEnabled());
    EXPECT_EQ(fourth.name, u"Profile4");
    EXPECT_EQ(main.ProfileButton(3)->Caption(), "Profile4");
    // The confirmed reset also writes to the mouse. Each slot is compared with a fresh default
    // record, so the four untouched profiles are covered as well as the changed one.
    const VirtualMouse::Memory memory = mouse.GetMemory();
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(memory.images[slot], BuildConfigImage(CreateProfileRecord(slot, ProfileFolder())))
            << slot;
    }
}

// The same menu entry switches both ways, so two runs bring profile 3 back to enabled. For profile
// 1 it does nothing, which means at least one profile can always be chosen.
TEST_F(MainWindowTest, DisableEnableTogglesProfiles2To5Only) {
    TestMainWindow& main = Open();
    // An enabled button has no disabled picture yet; it is made when the profile is first
    // disabled.
    EXPECT_FALSE(main.ProfileButton(2)->Pictures().disabled.has_value());
    main.ProfileMenus().Run(2, 5);
    EXPECT_EQ(main.ProfileAt(2).enabled, 0u);
    EXPECT_FALSE(main.ProfileButton(2)->isEnabled());
    EXPECT_TRUE(main.ProfileButton(2)->Pictures().disabled.has_value());
    main.ProfileMenus().Run(2, 5);
    EXPECT_EQ(main.ProfileAt(2).enabled, 1u);
    EXPECT_TRUE(main.ProfileButton(2)->isEnabled());
    main.ProfileMenus().Run(0, 5);
    EXPECT_EQ(main.ProfileAt(0).enabled, 1u);
    EXPECT_TRUE(main.ProfileButton(0)->isEnabled());
}

TEST_F(MainWindowTest, SaveCurrentSettingsWritesTheRecordAsItIs) {
    TestMainWindow& main = Open();
    main.ProfileAt(1).name = u"Sniper";
    // The ids of the menu buttons go down by one per profile: profile 1 has the base id, profile 2
    // one less, profile 3 two less. Entry 2 of that menu saves.
    SendSysCommand(&main, CRavoDlg::kProfile1MenuButtonId - 1, 2);
    // The fresh record supplies the file path and is then filled from that file. Its default name
    // is not "Sniper", so the check fails if nothing was written.
    Profile loaded = CreateProfileRecord(1, ProfileFolder());
    ASSERT_TRUE(LoadProfile(loaded.filePath, loaded));
    EXPECT_EQ(loaded.name, u"Sniper");
    EXPECT_TRUE(main.log.empty()) << "the pages are not gathered first";
}

// The window keeps running when it is closed or cancelled, so each can be followed by
// `ShowWindow()`. The second half passes the menu-closing message both of its values.
TEST_F(MainWindowTest, CloseAndCancelHideOnlyAndMenusMakeTheWindowTopmost) {
    TestMainWindow& main = Open();
    main.close();
    EXPECT_FALSE(main.isVisible());
    main.ShowWindow();
    SendCommand(&main, CRavoDlg::kCancelButtonId);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(main.log.empty()) << "Cancel stores nothing";

    main.ShowWindow();
    // The value 1 raises the window above others and 0 takes that back. The flags are read from
    // the native window, and the window must still be visible afterwards, since changing flags
    // through `QWidget::setWindowFlags` hides a widget.
    SendSysCommand(&main, kMenuClosing, 1);
    EXPECT_TRUE(main.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    SendSysCommand(&main, kMenuClosing, 0);
    EXPECT_FALSE(main.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(main.isVisible());
}

// Covers an answer without an extension and a cancelled file dialog. The suggested file name comes
// from the record's name, not from the profile's number.
TEST_F(ProfileMenuTest, ExportWritesTheRecordAddingTheExtensionWhenMissing) {
    TestMainWindow& main = Open();
    main.ProfileAt(1).name = u"Sniper";
    // The answer has no extension, so the file has to turn up as sniper.profile.
    dialogs.answer = QString::fromStdString(data / "sniper");
    main.ProfileMenus().Run(1, 3);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(dialogs.asked[0].endsWith("/Profiles/Sniper.profile | Ravo Mouse "
                                          "Profile(*.profile)|*.profile|TORVIK Profile "
                                          "Document(*.json)|*.json||"))
        << dialogs.asked[0].toStdString();
    // This record only receives what is read, so it needs no folder of its own.
    Profile exported = CreateProfileRecord(1, "");
    ASSERT_TRUE(LoadProfile(data / "sniper.profile", exported));
    EXPECT_EQ(exported.name, u"Sniper");

    dialogs.answer.reset(); // cancelled: nothing written
    // The record is renamed before the cancelled export. If the file were written anyway, it would
    // now say "Other".
    main.ProfileAt(1).name = u"Other";
    main.ProfileMenus().Run(1, 3);
    ASSERT_TRUE(LoadProfile(data / "sniper.profile", exported));
    EXPECT_EQ(exported.name, u"Sniper");
}

// The JSON document goes out and comes back as the profile file would.
TEST_F(ProfileMenuTest, ExportAndImportOfferTheJsonDocumentBesideTheProfileFile) {
    TestMainWindow& main = Open();
    Profile& sniper = main.ProfileAt(1);
    // The quotes in the name have to be escaped in the document and restored on the way back. The
    // macro on button 3 adds nested lists to the same test.
    sniper.name = u"Sniper \"2\"";
    sniper.dpi2X = 850;
    sniper.buttons[3] = {3, ButtonFunction::Macro, 16, ButtonFunction::Forward};
    sniper.macros[3] = {u"Fire", 16, {{1, 0x41, 0, 100}, {1, 0x41, 1, 10}}};
    // The capital letters show that the extension is recognised whatever its case. Otherwise the
    // export would add .profile or write the other format.
    const std::string document = data / "shared/sniper.JSON";
    dialogs.answer = QString::fromStdString(document);
    main.ProfileMenus().Run(1, ProfileMenuActions::Export);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_TRUE(std::filesystem::exists(document)) << "a .json name is kept as it is";
    EXPECT_EQ(ReadBytes(document).front(), '{');

    // The dialog's answer is still the exported document, so the import reads back what was just
    // written, into another profile.
    main.ProfileMenus().Run(2, ProfileMenuActions::Import); // profile 3, not the one shown
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_TRUE(
        dialogs.asked[1].endsWith("/Profiles/*.profile | Mouse Profile(*.profile)|*.profile|"
                                  "TORVIK Profile Document(*.json)|*.json||"))
        << dialogs.asked[1].toStdString();
    const Profile& imported = main.ProfileAt(2);
    // An import takes over the contents but not the place: slot and file path remain those of
    // profile 3. With the exporter's path, a later save would overwrite profile 2's file.
    EXPECT_EQ(imported.slot, 2);
    EXPECT_EQ(imported.filePath, CreateProfileRecord(2, ProfileFolder()).filePath);
    // Comparing the serialised bytes covers every field that goes into a profile file in one step.
    // The slot is not among them, so the two records can match although their slots differ.
    const DataStream importedFile = WriteProfileData(imported);
    const DataStream exportedFile = WriteProfileData(sniper);
    EXPECT_TRUE(std::ranges::equal(importedFile.Bytes(), exportedFile.Bytes()));
    EXPECT_EQ(main.ProfileButton(2)->Caption(), "Sniper \"2\"");
    EXPECT_TRUE(main.log.empty()) << "profile 1's pages keep showing profile 1";
    // Profile 1 is the one shown, so its pages are loaded. They are not stored first, because that
    // would put the old entries over the imported record.
    main.ProfileMenus().Run(0, ProfileMenuActions::Import);
    EXPECT_EQ(main.log, (Log{"load mouse Sniper \"2\"", "load sensor Sniper \"2\"",
                             "load lighting Sniper \"2\""}));
    EXPECT_EQ(main.ProfileAt(0).dpi2X, 850);

    // A value the document cannot carry is told after the export.
    sniper.color3 = 0xFF000000;
    main.ProfileMenus().Run(1, ProfileMenuActions::Export);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "\"Sniper \"2\"\" was exported to " + document +
                               ", but that file does not bring the profile back as it is: it does "
                               "not keep every value of the profile (a colour beyond #rrggbb or a "
                               "name that is not valid text).");
}

// Runs three imports: into a hidden profile, into the shown one, and from a file that is not a
// profile. Only the second may touch the pages.
TEST_F(ProfileMenuTest, ImportReplacesTheRecordAndShowsItOnlyWhenItIsShown) {
    Profile source = CreateProfileRecord(0, "");
    source.name = u"Imported";
    source.dpi1X = 1200;
    ASSERT_TRUE(SaveProfile(source, data / "in.profile"));
    // Eight bytes that do not form a profile, for the import that has to be refused.
    test::WriteBytes(data / "foreign.profile", {1, 2, 3, 4, 5, 6, 7, 8});
    TestMainWindow& main = Open();

    dialogs.answer = QString::fromStdString(data / "in.profile");
    main.ProfileMenus().Run(2, 4); // profile 3, not the one shown
    EXPECT_EQ(main.ProfileAt(2).name, u"Imported");
    EXPECT_EQ(main.ProfileAt(2).dpi1X, 1200);
    EXPECT_EQ(main.ProfileAt(2).slot, 2) << "the slot is not in the file";
    EXPECT_EQ(main.ProfileButton(2)->Caption(), "Imported");
    EXPECT_TRUE(main.log.empty()) << "profile 1's pages keep showing profile 1";

    main.ProfileMenus().Run(0, 4);
    EXPECT_EQ(main.log,
              (Log{"load mouse Imported", "load sensor Imported", "load lighting Imported"}));

    dialogs.answer = QString::fromStdString(data / "foreign.profile");
    // A false caption is set on purpose. The failed import leaves the record alone, so without
    // this one could not see that the caption is still written again from it.
    main.ProfileButton(3)->SetCaption("stale");
    main.ProfileMenus().Run(3, 4);
    EXPECT_EQ(main.ProfileAt(3).name, u"Profile4") << "a foreign file changes nothing";
    EXPECT_EQ(main.ProfileButton(3)->Caption(), "Profile4") << "the caption is refreshed";
}

TEST_F(MainWindowTest, RenameFromTheProfileMenuNamesRecordAndButton) {
    TestMainWindow& main = Open();
    // Queued before the command because the rename dialog is modal: the command does not return
    // until the dialog closes. The timer fires inside the dialog's event loop, types the name and
    // presses OK.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CVixImageDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* edit = static_cast<CVixEdit*>(FindControl(dialog, CRenameDlg::kNameId));
        edit->setText("Aim");
        SendCommand(dialog, CRenameDlg::kOkId);
    });
    // Two below the base id is profile 3's menu, and entry 1 is the rename.
    SendSysCommand(&main, CRavoDlg::kProfile1MenuButtonId - 2, 1);
    EXPECT_EQ(main.ProfileAt(2).name, u"Aim");
    EXPECT_EQ(main.ProfileButton(2)->Caption(), "Aim");
}

// One menu object serves all openings and only its position changes. It is placed up and to the
// left of the cursor.
TEST_F(MainWindowTest, TrayMenuIsMadeOnceMovedToTheCursorAndShowsTheWindow) {
    TestMainWindow& main = Open();
    main.Tray()->OpenMenu(QPoint(500, 400));
    CVixMenu* menu = main.Tray()->Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // Qt's `bottomRight()` gives the last pixel inside the rectangle, one less than x plus width
    // and y plus height. A menu whose corner touches (500, 400) therefore reports (499, 399).
    EXPECT_EQ(menu->geometry().bottomRight(), QPoint(499, 399));
    EXPECT_GE(menu->width(), TrayIcon::kMenuWidth);
    EXPECT_GE(menu->width(), menu->TextWidth(menu->Id()) + CVixMenu::kRowTextMargins)
        << "every item shows whole";

    main.Tray()->OpenMenu(QPoint(300, 200));
    // The same pointer as before: the second opening moved the existing menu instead of making
    // another.
    EXPECT_EQ(main.Tray()->Menu(), menu);
    EXPECT_EQ(menu->geometry().bottomRight(), QPoint(299, 199));

    std::vector<std::pair<int, QString>> items;
    for (const MenuItem& item : menu->Items()) {
        items.emplace_back(item.id, item.text);
    }
    // Ids, texts and order are compared together, since a command sends the id while the user goes
    // by the text.
    EXPECT_EQ(items, (std::vector<std::pair<int, QString>>{
                         {TrayIcon::kConfigMouseItem, "Config Mouse"},
                         {TrayIcon::kMinimiseItem, "Minimize"},
                         {TrayIcon::kSwitchingItem, "Automatic Switching..."},
                         {TrayIcon::kExitItem, "Exit"}}));

    main.hide();
    SendSysCommand(&main, main.Tray()->MenuId(), TrayIcon::kConfigMouseItem);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.Tray()->Icon().toolTip(), "TORVIK Optical Gaming Mouse");
}

TEST_F(MainWindowTest, AutomaticSwitchingOpensOneDialogFromTheTrayAndTheProfileMenus) {
    TempFolder config;
    // Sends the rules file into a temporary folder, so the user's own rules are neither read nor
    // changed. It is declared after the folder and therefore destroyed before it.
    ScopedEnv configHome("XDG_CONFIG_HOME", config.str().c_str());
    TestMainWindow& main = Open();
    main.ProfileAt(2).name = u"Aim";
    main.ProfileAt(3).enabled = 0;
    main.Tray()->OpenMenu(QPoint(500, 400));
    SendSysCommand(&main, main.Tray()->MenuId(), TrayIcon::kSwitchingItem);
    // A `QPointer` turns null when the dialog is destroyed, which lets the test see further down
    // that closing really deletes it.
    QPointer<CSwitchingDlg> dialog = main.SwitchingDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    auto* profile =
        dynamic_cast<CVixComboButton*>(FindControl(dialog, switching_layout::kProfile.id));
    ASSERT_NE(profile, nullptr);
    // Items are found by profile number counted from 1, so item 4 is record 3, the one disabled
    // above.
    EXPECT_EQ(profile->FindItemText(4), "Profile 4 \u2014 Profile4 (disabled)")
        << "the profiles as the window has them";

    // Profile 3's menu brings the same dialog back, binding that profile.
    auto* menuButton =
        dynamic_cast<CVixComboButton*>(FindControl(&main, CRavoDlg::kProfile1MenuButtonId - 2));
    ASSERT_NE(menuButton, nullptr);
    const CVixMenu& menu = *menuButton->Menu();
    EXPECT_EQ(menu.Items().back().text, "Automatic Switching...");
    EXPECT_GE(menu.width(), menuButton->Menu()->TextWidth(menu.Id()) + CVixMenu::kRowTextMargins)
        << "every row shows whole, and can be clicked";
    // Opening from a profile's menu also selects that profile in the dialog that is already there.
    // A second dialog could hold a different set of rules for the same file.
    SendSysCommand(&main, CRavoDlg::kProfile1MenuButtonId - 2,
                   ProfileMenuActions::AutomaticSwitching);
    EXPECT_EQ(main.SwitchingDialog(), dialog.data());
    EXPECT_EQ(profile->Caption(), "Profile 3 \u2014 Aim");

    auto* entry = dynamic_cast<CVixEdit*>(FindControl(dialog, switching_layout::kApplication.id));
    entry->setText("firefox");
    SendCommand(dialog, switching_layout::kAdd.id);
    // The rule is not written within the click, so the test waits until no change is pending
    // before it reads the file.
    ASSERT_TRUE(WaitFor([&] { return !dialog->ChangesPending(); }));
    const SwitchingRulesLoad saved = LoadSwitchingRules(SwitchingRulesPath());
    // The stored 3 is the profile number counted from 1. It means the record at index 2, the one
    // named "Aim".
    EXPECT_EQ(saved.rules.rules, (std::vector<SwitchingRule>{{"firefox", 3}}));
    EXPECT_EQ(SwitchingRulesPath(), config / "Velmor/TORVIK/switching.conf");

    dialog->close();
    // Deletion follows the close through the event loop, so it has to be waited for. Only then can
    // the next command make a new dialog, which gets its one rule from the file.
    EXPECT_TRUE(WaitFor([&] { return dialog.isNull(); }));
    SendSysCommand(&main, main.Tray()->MenuId(), TrayIcon::kSwitchingItem);
    ASSERT_NE(main.SwitchingDialog(), nullptr) << "a new one once closed";
    EXPECT_EQ(main.SwitchingDialog()->Rules().rules.size(), 1u) << "loaded again";
}

TEST_F(MainWindowTest, KeysTypedAfterAPageSwitchNeverReachTheHiddenPage) {
    realPages = true;
    TestMainWindow& main = Open();
    // A field can hold the keyboard focus only in the active window, so activation has to be
    // complete before the focus is set.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.ShowPage(CRavoDlg::SensorPage);
    auto* definedValue = qobject_cast<QLineEdit*>(
        FindControl(main.Pages().PageAt(CRavoDlg::SensorPage), CSensorDlg::kDefinedValueId));
    ASSERT_NE(definedValue, nullptr);
    ASSERT_EQ(definedValue->text(), "0");
    definedValue->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(definedValue->hasFocus());

    // Changing the page has to take the focus away from the field as its page is hidden. If the
    // focus stayed there, typing would alter a setting that nobody can see.
    main.ShowPage(CRavoDlg::MousePage);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->isVisible()) << "the focus is on the shown page or the window";
    // Typed into whichever widget has the focus, as real keys would be. Sending them to the window
    // instead would not show where they end up.
    QTest::keyClicks(focused, "77");
    EXPECT_EQ(definedValue->text(), "0") << "the hidden page's field took the keys";
}

// Ctrl+M and the tray menu must lead to the same minimised state, and one click on the tray icon
// has to undo either.
TEST_F(MainWindowTest, CtrlMAndTheTrayMenuMinimiseAndTheTrayClickBringsTheWindowBack) {
    TestMainWindow& main = Open();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(main.isMinimized()) << "Ctrl+M";
    main.OnTrayClick();
    EXPECT_FALSE(main.isMinimized());
    EXPECT_TRUE(main.isVisible());

    // The menu is made when it is first opened, so this call comes before its id is used.
    main.Tray()->OpenMenu(QPoint(500, 400));
    SendSysCommand(&main, main.Tray()->MenuId(), TrayIcon::kMinimiseItem);
    EXPECT_TRUE(main.isMinimized()) << "the tray menu's Minimize";
    main.OnTrayClick();
    EXPECT_FALSE(main.isMinimized());

    // Hidden in the tray, the window stays hidden rather than turning up in the task bar.
    main.hide();
    SendSysCommand(&main, main.Tray()->MenuId(), TrayIcon::kMinimiseItem);
    EXPECT_FALSE(main.isVisible());
}

struct DragCase {
    const char* name;
    // The press position in window coordinates.
    QPoint from;
    bool moves;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class MainWindowDrag : public MainWindowTest, public testing::WithParamInterface<DragCase> {};

// Presses at one point, moves by (30, 20) on the screen and releases. The window must follow only
// if the press hit its own background; buttons and pages keep their presses for themselves.
TEST_P(MainWindowDrag, OnlyTheWindowsOwnBackgroundOutsideThePagesDragsIt) {
    realPages = true;
    TestMainWindow& main = Open();
    // The events go to the native window, so Qt passes each to the widget under the pointer just
    // as it does for real input. Sent straight to a widget, they would skip the choice being
    // tested.
    QWindow* window = main.windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QPoint start = main.pos();
    const QPoint from = GetParam().from;
    const int shownPage = main.Pages().ShownPage();
    // The pointer ends at one place on the screen, wherever the window went meanwhile.
    const QPoint to = window->mapToGlobal(from) + QPoint(30, 20);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // The local position is worked out anew for each event, because the window may have moved in
    // between. For the header, pressed at (400, 60), the release is at (400, 60) again if the
    // window followed and at (430, 80) if it stayed.
    QTest::mouseMove(window, window->mapFromGlobal(to));
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(to));
    EXPECT_EQ(main.pos(), GetParam().moves ? start + QPoint(30, 20) : start);
    EXPECT_EQ(main.Pages().ShownPage(), shownPage) << "a drag is no click";
}

// The button cases take their points from the layout tables, so they still hit the buttons if the
// layout changes. The other points are fixed and have to be kept on free background or inside the
// page.
INSTANTIATE_TEST_SUITE_P(
    Presses, MainWindowDrag,
    testing::Values(DragCase{"Header", QPoint(400, 60), true},
                    DragCase{"BesideTheBottomButtons", QPoint(300, 575), true},
                    DragCase{"PageButton", kPageButtons[1].rect.center(), false},
                    DragCase{"ProfileButton", kProfileButtons[2].rect.center(), false},
                    DragCase{"ApplyButton", kApplyButton.rect.center(), false},
                    DragCase{"InsideAPage", QPoint(400, 300), false}),
    [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// The counterpart of the drag test: the handling that moves the window must not swallow an
// ordinary click. The click goes through the native window, so it takes the same way as the drags.
TEST_F(MainWindowTest, AClickOnAPageButtonStillSwitchesThePage) {
    TestMainWindow& main = Open();
    QWindow* window = main.windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window, Qt::LeftButton, {}, kPageButtons[CRavoDlg::MacroPage].rect.center());
    EXPECT_EQ(main.Pages().ShownPage(), CRavoDlg::MacroPage);
}

} // namespace
} // namespace torvik::test
