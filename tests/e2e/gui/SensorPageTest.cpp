// The sensor page in the real torvik, clicked and dragged as a user would: separate resolution
// rows, lift-off distance, angle snapping and a whole surface analysis; what counts is what Apply
// saves and writes into the mouse.
#include "GuiFixture.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <set>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

// Page pixels.
constexpr Rect kSeparateXY{35, 73, 16, 17};
constexpr Rect kYAxis{43, 121, 736, 20};
constexpr Rect kLiftDistance{424, 276, 329, 18};
constexpr Rect kAngleSnap{698, 37, 54, 21};
constexpr Rect kAnalyze{230, 295, 104, 26};
constexpr Rect kQualityGauge{36, 207, 101, 107};
constexpr int kAngleSnapLevels = 16;

// Pop-up pixels: the analysis' first pop-up and the notice that ends it.
constexpr Rect kAnalysisOk{224, 157, 104, 23};
constexpr Rect kAnalysisDoneOk{305, 157, 84, 23};
// The first pop-up, the countdown and the notice are open at once at the end.
constexpr std::size_t kAnalysisPopups = 3;
constexpr std::chrono::seconds kCountdownWait{25};

// The simulator's surface and the level it stands for (36..40).
constexpr int kSurfaceQuality = 38;
constexpr int kSurfaceLevel = 7;

// Where a value's thumb is centred on a slider, in the slider's pixels.
int ThumbCentre(int value, int thumbWidth, int trackWidth, int minimum, int maximum) {
    return thumbWidth / 2 + (trackWidth - thumbWidth) * (value - minimum) / (maximum - minimum);
}

class TorvikSensorPage : public TorvikGui {
protected:
    // Drags thumb 1 of the Y row from one value to another.
    void DragYThumb1(int from, int to) {
        const int width = SkinPicture("Slider1.bmp").width();
        ASSERT_GT(width, 0);
        const Rect row = OnScreen(window, OnPage(kYAxis));
        const int y = row.CentreY();
        const int fromX = row.x + ThumbCentre(from, width, row.width, 50, 10000);
        const int toX = row.x + ThumbCentre(to, width, row.width, 50, 10000);
        x->Xdotool({"mousemove", std::to_string(fromX), std::to_string(y), "mousedown", "1",
                    "mousemove", std::to_string((fromX + toX) / 2), std::to_string(y), "mousemove",
                    std::to_string(toX), std::to_string(y), "mouseup", "1"});
    }

    // Presses on the lift-off slider's track where the value sits: the thumb jumps there.
    void SetLiftDistance(int value) {
        const int width = SkinPicture("Slider_Normal.bmp").width();
        ASSERT_GT(width, 0);
        const Rect track = OnScreen(window, OnPage(kLiftDistance));
        x->Click(track.x + ThumbCentre(value, width, track.width, 1, 32), track.CentreY());
    }

    // Runs "Analyze Surface" to its end: OK, the ten-second countdown, OK on the notice.
    void AnalyzeSurface() {
        ClickInWindow(OnPage(kAnalyze));
        const std::optional<WindowGeometry> first = WaitForPopup(5s);
        ASSERT_TRUE(first.has_value()) << "\"Analyze Surface\" opened no pop-up";
        const std::vector<std::string> before = VisiblePopups();
        ClickOnScreen(OnScreen(*first, kAnalysisOk));
        std::vector<std::string> shown;
        ASSERT_TRUE(WaitUntil([&] { return (shown = VisiblePopups()).size() == kAnalysisPopups; },
                              kCountdownWait))
            << "the analysis never came to its end";
        SaveScreenshot("-notice");
        const std::set<std::string> earlier(before.begin(), before.end());
        std::optional<WindowGeometry> notice;
        for (const std::string& id : shown) {
            if (!earlier.contains(id)) {
                notice = x->Geometry(id); // the newest of the two opened after the first
            }
        }
        ASSERT_TRUE(notice.has_value());
        ClickOnScreen(OnScreen(*notice, kAnalysisDoneOk));
        ASSERT_TRUE(WaitUntilPopupsGone(5s)) << "the analysis pop-ups stayed open";
    }
};

TEST_F(TorvikSensorPage, SeparateRowsLiftOffAngleSnapAndSurfaceLevelReachTheProfileAndTheMouse) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    ASSERT_EQ(
        RunProcess(TORVIK_SIM, {"ctl", socket, "set-surface", std::to_string(kSurfaceQuality)})
            .exitCode,
        0);
    const QImage mousePage = Screen();
    ClickInWindow(kSensorTab);
    ASSERT_FALSE(WaitForChange(mousePage, OnScreen(window, OnPage(kAnalyze)), 5s).isNull())
        << "the sensor page did not show";

    ASSERT_NO_FATAL_FAILURE(ClickOnPageAndWaitForChange(kSeparateXY, "the separate X/Y box"));
    ASSERT_NO_FATAL_FAILURE(DragYThumb1(3000, 800));
    ASSERT_NO_FATAL_FAILURE(SetLiftDistance(20));
    const std::optional<WindowGeometry> menu = OpenMenu(OnPage(kAngleSnap));
    ASSERT_TRUE(menu.has_value()) << "the angle snapping button opened no menu";
    ClickMenuRow(*menu, 5, kAngleSnapLevels);
    ASSERT_TRUE(x->WaitUntilGone(kMenu, 3s)) << "the menu stayed open";
    SaveScreenshot("-chosen");

    const QImage beforeAnalysis = Screen();
    ASSERT_NO_FATAL_FAILURE(AnalyzeSurface());
    EXPECT_FALSE(
        WaitForChange(beforeAnalysis, OnScreen(window, OnPage(kQualityGauge)), 5s).isNull())
        << "the gauge shows no level";
    SaveScreenshot();

    ASSERT_NO_FATAL_FAILURE(Apply());
    ExpectSlotHoldsSavedProfile(0);
    const QJsonObject saved = SavedProfile(0);
    EXPECT_EQ(saved["separateXY"].toInt(), 1);
    EXPECT_EQ(saved["dpi1X"].toInt(), 3000);
    EXPECT_EQ(saved["dpi1Y"].toInt(), 800);
    EXPECT_EQ(saved["dpi2Y"].toInt(), 5000);
    EXPECT_EQ(saved["dpi3Y"].toInt(), 7000);
    EXPECT_EQ(saved["liftOffDistance"].toInt(), 20);
    EXPECT_EQ(saved["angleSnap"].toInt(), 5);
    EXPECT_EQ(saved["surfaceQuality"].toInt(), kSurfaceLevel);

    // The command-line tool reads the same level from the same surface.
    const ProcessResult cli =
        RunProcess(TORVIKCTL, {"--device=sim:" + socket, "surface", "--seconds", "0"});
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_TRUE(Contains(cli.out, "level " + std::to_string(kSurfaceLevel))) << cli.out;
}

} // namespace
