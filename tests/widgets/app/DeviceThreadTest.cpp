// The main window talks to the mouse on its device thread: a mouse that does not answer leaves
// the window running, one plug is one arrival, and a refused open says why.
#include "MainWindowFixture.h"
#include "app/dialogs/CFwOutOfDate.h"
#include "device/ConfigImage.h"
#include "device/DeviceCommands.h"
#include "device/DeviceTiming.h"
#include "device/Reports.h"
#include "pages/CSensorDlg.h"
#include "pages/CSupportDlg.h"
#include "pages/DeviceWorker.h"
#include "pages/popup/CPopDlg.h"
#include "popup/PopupTestSupport.h"
#include "profiles/Folders.h"
#include "skin/ControlMessages.h"

#include <QTimer>
#include <filesystem>

namespace torvik::test {
namespace {

// An exchange the window starts, and what it shows once the mouse has answered.
struct StalledCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores. The test compares it with "StartVersion" to pick out the case that runs during
    // the start.
    const char* name;
    // Starts the exchange; returns at once on a window that does not wait for the mouse.
    std::function<void(MainWindowTest& test, TestMainWindow& main)> start;
    // The exchange's result is on the window.
    std::function<bool(MainWindowTest& test, TestMainWindow& main)> shown;
};

// GoogleTest finds this by argument lookup and prints the name for a failed case instead of the
// bytes of the struct.
void PrintTo(const StalledCase& c, std::ostream* os) {
    *os << c.name;
}

// The table's functions are not members and receive only a MainWindowTest, so the using
// declarations make the fixture's members public and the functions cast down to this class. The
// cast holds because the suite is instantiated for StalledMouse alone.
class StalledMouse : public MainWindowTest, public testing::WithParamInterface<StalledCase> {
public:
    TestMainWindow& Window() { return *window; }
    std::string SupportText() {
        return window->Pages().SupportPageDialog()->FirmwareText().toStdString();
    }
    using MainWindowTest::backend;
    using MainWindowTest::mouse;
    using MainWindowTest::Open;
};

TEST_P(StalledMouse, TheWindowGoesOnAndShowsTheAnswerWhenItComes) {
    const StalledCase& c = GetParam();
    // For this case the exchange under test is the start's own version read, so the gate has to
    // close before the window opens. The others need a finished start first, or the gate would
    // catch the start's exchange instead of theirs.
    const bool atStart = std::string(c.name) == "StartVersion";
    if (!atStart) {
        Open();
    }
    backend.gate.Close();
    if (atStart) {
        // The start cannot finish behind a closed gate, so waiting for it here would never
        // succeed.
        Open(nullptr, /*waitForStart=*/false);
    }
    c.start(*this, *window);
    // Back in the event loop while the device thread waits for the mouse.
    ASSERT_TRUE(WaitFor([&] { return backend.gate.Holding(); }));
    // The device thread is known to be held at the gate by now, so the check below cannot pass
    // merely because the exchange had not begun. This turn of the loop lets a result shown too
    // early become visible.
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.shown(*this, *window)) << "shown before the mouse answered";

    backend.gate.Open();
    ASSERT_TRUE(WaitFor([&] { return c.shown(*this, *window); }));
    EXPECT_TRUE(warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, StalledMouse,
    testing::Values(
        StalledCase{"StartVersion", [](MainWindowTest&, TestMainWindow&) {},
                    [](MainWindowTest& t, TestMainWindow&) {
                        return static_cast<StalledMouse&>(t).SupportText() == "3.93";
                    }},
        StalledCase{"Poll",
                    [](MainWindowTest& t, TestMainWindow& main) {
                        // The cast reaches the mouse, which is protected in the base class. The
                        // press moves it from slot 0 to slot 1, so the window can show index 1
                        // only after the held answer arrives.
                        static_cast<StalledMouse&>(t).mouse.PressProfileButton(); // slot 1
                        main.Follower().PollActiveProfile();
                    },
                    [](MainWindowTest&, TestMainWindow& main) {
                        return main.CurrentProfileIndex() == 1;
                    }},
        StalledCase{"FirmwareCheckBeforeApply",
                    [](MainWindowTest&, TestMainWindow& main) {
                        SendCommand(&main, CRavoDlg::kApplyButtonId);
                    },
                    [](MainWindowTest&, TestMainWindow& main) {
                        // Busy alone could be missed, as a quick Apply may start and end between
                        // two looks; the profile file it writes stays behind as proof that it got
                        // past the firmware check.
                        return main.Applies().Busy() ||
                               std::filesystem::exists(ProfileFolder() + "/Default1.profile");
                    }},
        StalledCase{"TrayClick",
                    [](MainWindowTest& t, TestMainWindow& main) {
                        // Set after the window has started with 3.93, so only a version read
                        // caused by the click can bring up the firmware dialog.
                        static_cast<StalledMouse&>(t).mouse.SetFirmwareVersion(392);
                        main.OnTrayClick();
                    },
                    [](MainWindowTest&, TestMainWindow& main) {
                        return main.FirmwareDialog()->isVisible();
                    }}),
    [](const testing::TestParamInfo<StalledCase>& info) { return std::string(info.param.name); });

class DeviceThreadTest : public MainWindowTest {
protected:
    int DeviceInfoReads() {
        // Counts the requests for device information since RecordTrace(), which the tests use as
        // the number of times the window greeted a newly opened mouse.
        return static_cast<int>(std::ranges::count_if(Trace(), [](const TraceRecord& r) {
            return r.direction == TraceRecord::Direction::Set &&
                   r.command == CommandCode::DeviceInfo;
        }));
    }
};

TEST_F(DeviceThreadTest, OnePlugWithTwoNodesIsOneArrival) {
    // Unplugged before the window opens, so the start finds no mouse and the plug below is the
    // first arrival.
    mouse.Unplug();
    TestMainWindow& main = Open();
    // A version other than the usual 3.93, so that the text 3.92 can only have been read after
    // this plug.
    mouse.SetFirmwareVersion(392);
    mouse.Plug();
    RecordTrace();
    backend.opens = 0;
    // Both announcements below fall within this pause and have to be joined into one open; without
    // joining, opens would reach 2.
    main.Follower().SetArrivalPause(std::chrono::milliseconds(50));
    // The mouse's two interfaces come one after the other.
    main.Follower().OnDeviceChange({DeviceEvent::Kind::Arrival, "/dev/hidraw3#VID_22d4&PID_1316"});
    main.Follower().OnDeviceChange({DeviceEvent::Kind::Arrival, "/dev/hidraw4#VID_22d4&PID_1316"});
    // The text alone is not enough: a second open could still be queued when it appears, so the
    // worker's queue must be empty too.
    ASSERT_TRUE(WaitFor([&] {
        return main.Pages().SupportPageDialog()->FirmwareText() == "3.92" &&
               main.Worker().Pending() == 0;
    }));
    // A third node announced once the mouse is open changes nothing.
    main.Follower().OnDeviceChange({DeviceEvent::Kind::Arrival, "/dev/hidraw5#VID_22d4&PID_1316"});
    FinishDeviceJobs();
    EXPECT_EQ(backend.opens, 1);
    EXPECT_EQ(DeviceInfoReads(), 1);
    EXPECT_TRUE(main.FirmwareDialog()->isVisible());
}

TEST_F(DeviceThreadTest, AReplugSeenAtOnceOpensTheMouseAgain) {
    TestMainWindow& main = Open();
    ASSERT_TRUE(main.Worker().LinkOpen());
    // With no pause the arrival is acted on as early as possible, which is the tightest case for
    // the close still waiting ahead of it.
    main.Follower().SetArrivalPause(std::chrono::milliseconds(0));
    backend.opens = 0;
    RecordTrace();
    // One wake-up of the watcher drains both: the close of the removal has not run yet when the
    // arrival is handled.
    main.Follower().OnDeviceChange({DeviceEvent::Kind::Removal, "/dev/hidraw3#VID_22d4&PID_1316"});
    main.Follower().OnDeviceChange({DeviceEvent::Kind::Arrival, "/dev/hidraw3#VID_22d4&PID_1316"});
    ASSERT_TRUE(WaitFor([&] { return backend.opens == 1 && main.Worker().Pending() == 0; }));
    // Shows the order as well as the result: had the removal's close run after the new open, the
    // link would end up closed.
    EXPECT_TRUE(main.Worker().LinkOpen());
    EXPECT_EQ(DeviceInfoReads(), 1);
    EXPECT_EQ(main.Pages().SupportPageDialog()->FirmwareText(), "3.93");
}

TEST_F(DeviceThreadTest, AMouseFoundGoneIsFollowedAsAnUnplugAndOpenedAgainOnArrival) {
    TestMainWindow& main = Open();
    ASSERT_EQ(main.Pages().SupportPageDialog()->FirmwareText(), "3.93");
    // No removal event: the poll's transfer finds the mouse gone.
    mouse.Unplug();
    main.Follower().PollActiveProfile();
    // The failed transfer runs on the device thread; once its result is handled the window has to
    // treat the mouse as unplugged, closing the link and blanking the version.
    FinishDeviceJobs();
    EXPECT_FALSE(main.Worker().LinkOpen());
    EXPECT_EQ(main.Pages().SupportPageDialog()->FirmwareText(), "-.--");

    mouse.Plug();
    main.Follower().SetArrivalPause(std::chrono::milliseconds(0));
    main.Follower().OnDeviceChange({DeviceEvent::Kind::Arrival, "/dev/hidraw3#VID_22d4&PID_1316"});
    ASSERT_TRUE(
        WaitFor([&] { return main.Pages().SupportPageDialog()->FirmwareText() == "3.93"; }));
    EXPECT_TRUE(main.Worker().LinkOpen());
}

TEST_F(DeviceThreadTest, ARefusedOpenSaysWhyInsteadOfNotFound) {
    TestMainWindow& main = Open();
    // With the link closed the Apply has to open the mouse again, and that open is what the
    // backend refuses. The refusal is switched on only now, so that the window's own start
    // succeeds.
    link.CloseDevice();
    backend.refuse = true;
    SendCommand(&main, CRavoDlg::kApplyButtonId);
    FinishDeviceJobs();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], RefusedText());
    EXPECT_NE(warnings[0], kMouseNotFound);
    EXPECT_TRUE(std::filesystem::exists(ProfileFolder() + "/Default1.profile")) << "files first";
}

TEST_F(DeviceThreadTest, AnApplyPressedDuringAnAnalysisStartsAfterItsRead) {
    // Has to be set before Open(), which builds the pages; the test needs the real sensor page
    // with its Analyze button.
    realPages = true;
    TestMainWindow& main = Open();
    // Shortens the countdown to keep the test quick. The timing is static and outlives this
    // window, so it is put back once the analysis is over.
    CPopDlg::SetCountdownTiming(std::chrono::milliseconds(20), std::chrono::milliseconds(10));
    RecordTrace();
    main.ShowPage(CRavoDlg::SensorPage);
    bool confirmed = false;
    bool applied = false;
    // The analysis runs in modal pop-ups, and the command that starts it returns only when they
    // are closed. The timer fires inside their event loops and plays the user there.
    QTimer driver;
    driver.setInterval(1);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* top = dynamic_cast<CPopDlg*>(QApplication::activeModalWidget());
        if (top == nullptr) {
            return;
        }
        // The flag is set before the command is sent, so a tick that comes while the command is
        // still running, or while the same pop-up is still up, does not press OK again.
        if (top->Kind() == PopupKind::SurfaceAnalysisStart && !std::exchange(confirmed, true)) {
            SendCommand(top, CPopDlg::kOkId);
        } else if (top->Kind() == PopupKind::SurfaceAnalysisCountdown &&
                   !std::exchange(applied, true)) {
            // The tray's "Config Mouse" and the keyboard still reach the window; Apply as well.
            main.Apply();
        } else if (top->Kind() == PopupKind::SurfaceAnalysisDone) {
            top->done(CPopDlg::kResultOk);
        }
    });
    driver.start();
    SendCommand(main.Pages().PageAt(CRavoDlg::SensorPage), CSensorDlg::kAnalyzeId);
    driver.stop();
    CPopDlg::SetCountdownTiming(std::chrono::milliseconds(1000), std::chrono::milliseconds(500));
    // If the countdown was never seen, no Apply was pressed and the order checked below would mean
    // nothing.
    ASSERT_TRUE(applied);
    FinishDeviceJobs();

    // Both searches must run over one and the same copy, since iterators into different vectors
    // cannot be compared or subtracted meaningfully.
    const std::vector<TraceRecord> trace = Trace();
    const auto read = std::ranges::find_if(trace, [](const TraceRecord& r) {
        return r.direction == TraceRecord::Direction::Set &&
               r.command == CommandCode::SurfaceAnalysis &&
               r.subCommand == CommandCode::SurfaceAnalysisRead;
    });
    const auto firstPage = std::ranges::find_if(
        trace, [](const TraceRecord& r) { return r.reportId == UploadReportLayout::Id; });
    ASSERT_NE(read, trace.end());
    ASSERT_NE(firstPage, trace.end()) << "the Apply ran";
    // Compares positions in the trace: the command that reads the analysis has to come before the
    // first upload page, so the Apply did not write into the mouse while it measured.
    EXPECT_LT(read - trace.begin(), firstPage - trace.begin());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(DeviceThreadTest, AnotherProgramsAnalysisThatOutlastsTheWaitSendsNothingAndIsTold) {
    struct Case {
        const char* name;
        std::function<void(TestMainWindow& main)> act;
        std::string told; // empty: nothing to tell
    };
    // The same obstacle with three outcomes: the poll stays silent, the Apply adds that its files
    // were saved, and the analysis gives the plain message.
    const Case cases[] = {
        {"poll", [](TestMainWindow& main) { main.Follower().PollActiveProfile(); }, ""},
        {"Apply", [](TestMainWindow& main) { main.StartApply(); },
         std::string(kMeasuringElsewhere) + " The profiles were saved; Apply again once that "
                                            "analysis is done to write them into it."},
        {"analysis",
         [this](TestMainWindow& main) {
             // The first pop-up stays with the message, and the user gives up.
             bool confirmed = false;
             // The first call presses OK, put off until the pop-up's own loop is running. Later
             // calls wait for the warning and then cancel; without that the modal pop-up would
             // never close and the command below would not return.
             PopupDriver driver([&](CPopDlg& top) {
                 if (!std::exchange(confirmed, true)) {
                     PopupDriver::Later([&top] { SendCommand(&top, CPopDlg::kOkId); });
                 } else if (!warnings.empty()) {
                     top.done(CPopDlg::kResultCancel);
                 }
             });
             SendCommand(main.Pages().PageAt(CRavoDlg::SensorPage), CSensorDlg::kAnalyzeId);
         },
         kMeasuringElsewhere},
    };
    // One command waited out: a look every poll step until the wait is over.
    const int oneWait = DeviceTiming::kAnalysisLockWait / DeviceTiming::kExchangeLockPoll + 1;
    realPages = true;
    TestMainWindow& main = Open();
    main.ShowPage(CRavoDlg::SensorPage);
    RecordTrace();
    backend.analysis.elsewhere = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        // Reset for each case, so the count below belongs to one job. A job whose later commands
        // each waited as well would show a multiple of oneWait.
        backend.analysis.looks = 0;
        c.act(main);
        FinishDeviceJobs();
        EXPECT_EQ(warnings,
                  c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
        EXPECT_EQ(backend.analysis.looks, oneWait)
            << "one command waits; the rest of the job gives up with it";
        // The trace is not cleared between cases, so this covers all commands since recording
        // began, not just those of the current case.
        EXPECT_TRUE(Trace().empty()) << "nothing reached the measuring mouse";
    }
    EXPECT_TRUE(std::filesystem::exists(ProfileFolder() + "/Default1.profile")) << "files first";

    // Once that analysis is read, the window's commands go again.
    backend.analysis.elsewhere = false;
    main.StartApply();
    FinishDeviceJobs();
    // The warnings were last cleared before the analysis case, so a size of 1 means that this
    // second Apply added none.
    EXPECT_EQ(warnings.size(), 1u) << "only the analysis' message from before";
    // Ends the window before the trace is read; main is dangling from here on.
    window.reset();
    const std::vector<TraceRecord> trace = Trace();
    // The trace was empty when the loop ended, so all ten upload pages belong to the second Apply
    // and none to the one that gave up.
    EXPECT_EQ(std::ranges::count_if(trace,
                                    [](const TraceRecord& r) {
                                        return r.direction == TraceRecord::Direction::Set &&
                                               r.reportId == UploadReportLayout::Id;
                                    }),
              10);
}

} // namespace
} // namespace torvik::test
