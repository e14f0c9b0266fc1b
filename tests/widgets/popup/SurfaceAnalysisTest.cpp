#include "GatedMouseBackend.h"
#include "PopupTestSupport.h"
#include "device/DeviceCommands.h"
#include "device/LinkTestSupport.h"
#include "pages/DeviceWorker.h"
#include "skin/lists/CVixStatic.h"

#include <chrono>
#include <mutex>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

// The three pop-ups of the surface analysis over an in-process mouse, with a countdown of 20 ms
// ticks. The driver polls far more often than the countdown ticks, so it sees every step.
class SurfaceAnalysis : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        CPopDlg::SetCountdownTiming(20ms, 10ms);
        mouse.SetTraceListener([this](const TraceRecord& record) {
            std::lock_guard lock(traceMutex);
            trace.push_back(record);
        });
    }
    void TearDown() override {
        CPopDlg::SetCountdownTiming(1000ms, 500ms);
        PopupTest::TearDown();
    }
    bool AnalysisStarted() {
        std::lock_guard lock(traceMutex);
        return std::ranges::any_of(trace, [](const TraceRecord& r) {
            return r.direction == TraceRecord::Direction::Set &&
                   r.command == CommandCode::SurfaceAnalysis &&
                   r.subCommand == CommandCode::SurfaceAnalysisStart;
        });
    }
    static QString Countdown(const CPopDlg& popup) {
        return Find<CVixStatic>(popup, CPopDlg::kTimeId)->GetText();
    }
    static int Frame(const CPopDlg& popup) {
        return Find<CVixStatic>(popup, CPopDlg::kImageId)->ImageIndex();
    }

    // Before the worker: a transfer still running when a failed test ends writes into them.
    std::mutex traceMutex;
    std::vector<TraceRecord> trace;
    VirtualMouse mouse;
    GatedMouseBackend backend{mouse};
    FakeClock clock;
    DeviceLink link{backend, clock};
    DeviceWorker worker{link};
};

// OK on a mouse that cannot be opened: gone since the link was opened, or refused.
class NoMouse : public SurfaceAnalysis, public testing::WithParamInterface<bool> {};

TEST_P(NoMouse, SaysWhyAndStays) {
    const bool refused = GetParam();
    ASSERT_TRUE(link.OpenDevice());
    if (refused) {
        backend.refuse = true;
    } else {
        mouse.Unplug();
    }
    CPopDlg popup(PopupKind::SurfaceAnalysisStart, nullptr, &worker);
    popup.show();
    Click(popup, CPopDlg::kOkId);
    // Nothing to press while the mouse is asked.
    EXPECT_FALSE(FindControl(&popup, CPopDlg::kOkId)->isEnabled());
    EXPECT_FALSE(FindControl(&popup, CPopDlg::kCancelId)->isEnabled());
    worker.WaitForAll();

    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(FindControl(&popup, CPopDlg::kOkId)->isEnabled());
    EXPECT_TRUE(FindControl(&popup, CPopDlg::kCancelId)->isEnabled());
    EXPECT_FALSE(link.deviceOpen());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text.toStdString(), refused ? RefusedText() : kMouseNotFound);
    EXPECT_EQ(warnings[0].owner, &popup);
    EXPECT_FALSE(AnalysisStarted());
}

INSTANTIATE_TEST_SUITE_P(Opens, NoMouse, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Refused" : "Gone");
                         });

TEST_F(SurfaceAnalysis, LeftAloneTheCountdownMovesOnAndOkEndsAllThree) {
    std::vector<std::pair<QString, int>> steps; // countdown text and frame, as they change
    bool started = false;
    bool finished = false;
    QString countdownAtResult;
    PopupDriver driver([&](CPopDlg& top) {
        switch (top.Kind()) {
        case PopupKind::SurfaceAnalysisStart:
            if (!std::exchange(started, true)) {
                PopupDriver::Later([&top] { Click(top, CPopDlg::kOkId); });
            }
            break;
        case PopupKind::SurfaceAnalysisCountdown:
            if (steps.empty() || steps.back().first != Countdown(top)) {
                steps.emplace_back(Countdown(top), Frame(top));
            }
            break;
        case PopupKind::SurfaceAnalysisDone: {
            auto* countdown = dynamic_cast<CPopDlg*>(top.parentWidget());
            // The countdown's next tick, while the result is open, enables its OK.
            if (countdown == nullptr || !FindControl(countdown, CPopDlg::kOkId)->isEnabled() ||
                std::exchange(finished, true)) {
                break;
            }
            countdownAtResult = Countdown(*countdown);
            PopupDriver::Later([&top] { Click(top, CPopDlg::kOkId); });
            break;
        }
        default:
            ADD_FAILURE() << "pop-up " << PopupNumber(top.Kind());
        }
    });
    CPopDlg popup(PopupKind::SurfaceAnalysisStart, nullptr, &worker);

    EXPECT_EQ(popup.exec(), CPopDlg::kResultOk);
    EXPECT_TRUE(AnalysisStarted());
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(countdownAtResult, "0");
    // From 10 down to 0, the frame moving with each second: 10 shows frame 0, 9 frame 1, 8 frame
    // 2, 7 frame 0 again. A loaded machine may let two ticks pass between two looks.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front(), (std::pair<QString, int>("10", 0)));
    EXPECT_EQ(steps.back().first, "0");
    int previous = 11;
    for (const auto& [text, frame] : steps) {
        const int left = text.toInt();
        EXPECT_LT(left, previous) << "the countdown went back to " << left;
        EXPECT_EQ(frame, (10 - left) % 3) << "at " << left;
        previous = left;
    }
}

TEST_F(SurfaceAnalysis, CancelledAtFourEndsWithTwo) {
    bool started = false;
    bool cancelled = false;
    bool resultShown = false;
    PopupDriver driver([&](CPopDlg& top) {
        if (top.Kind() == PopupKind::SurfaceAnalysisStart && !std::exchange(started, true)) {
            PopupDriver::Later([&top] { Click(top, CPopDlg::kOkId); });
        } else if (top.Kind() == PopupKind::SurfaceAnalysisCountdown && Countdown(top) == "4" &&
                   !std::exchange(cancelled, true)) {
            PopupDriver::Later([&top] { Click(top, CPopDlg::kCancelId); });
        } else if (top.Kind() == PopupKind::SurfaceAnalysisDone) {
            resultShown = true;
            top.done(CPopDlg::kResultCancel);
        }
    });
    CPopDlg popup(PopupKind::SurfaceAnalysisStart, nullptr, &worker);

    EXPECT_EQ(popup.exec(), CPopDlg::kResultCancel);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(resultShown);
}

} // namespace
