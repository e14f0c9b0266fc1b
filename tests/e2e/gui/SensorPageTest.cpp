// The sensor page in the real torvik, clicked and dragged as a user would: separate resolution
// rows, lift-off distance, angle snapping and a whole surface analysis; what counts is what Apply
// saves and writes into the mouse.
#include "GuiFixture.h"

#include <QJsonObject>
#include <algorithm>
#include <csignal>
#include <filesystem>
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

    void ShowSensorPage() {
        const QImage mousePage = Screen();
        ClickInWindow(kSensorTab);
        ASSERT_FALSE(WaitForChange(mousePage, OnScreen(window, OnPage(kAnalyze)), 5s).isNull())
            << "the sensor page did not show";
    }

    // "Analyze Surface" and OK on its first pop-up: the countdown starts.
    void StartAnalysis(std::vector<std::string>& before) {
        ClickInWindow(OnPage(kAnalyze));
        const std::optional<WindowGeometry> first = WaitForPopup(5s);
        ASSERT_TRUE(first.has_value()) << "\"Analyze Surface\" opened no pop-up";
        before = VisiblePopups();
        ClickOnScreen(OnScreen(*first, kAnalysisOk));
    }

    // Runs "Analyze Surface" to its end: OK, the ten-second countdown, OK on the notice.
    void AnalyzeSurface() {
        std::vector<std::string> before;
        ASSERT_NO_FATAL_FAILURE(StartAnalysis(before));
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
    ASSERT_NO_FATAL_FAILURE(ShowSensorPage());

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

struct EndWay {
    const char* name;
    bool trayExit; // the tray menu's "Exit", else SIGTERM
};

void PrintTo(const EndWay& way, std::ostream* os) {
    *os << way.name;
}

class TorvikSensorPageEnd : public TorvikSensorPage, public testing::WithParamInterface<EndWay> {};

TEST_P(TorvikSensorPageEnd, TheProgramEndsWithTheCountdownOpenAndSavesTheMacros) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTray());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ASSERT_NO_FATAL_FAILURE(ShowSensorPage());
    std::vector<std::string> before;
    ASSERT_NO_FATAL_FAILURE(StartAnalysis(before));
    // Beside the tray's icon, which has the pop-ups' name: the first pop-up and the countdown.
    ASSERT_TRUE(WaitUntil([&] { return VisiblePopups().size() == before.size() + 1; }, 5s))
        << "the countdown did not open";
    ASSERT_GE(WaitForLine(trace, 0, {" set 0x60 cmd=0x05 sub=0x01 "}, 5s), 0)
        << "the analysis did not start";
    ASSERT_FALSE(std::filesystem::exists(macroList)) << "nothing saved the macros yet";

    if (GetParam().trayExit) {
        const std::optional<WindowGeometry> icon = TrayIcon();
        ASSERT_TRUE(icon.has_value()) << "no icon in the tray";
        x->Click(icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
        const std::optional<WindowGeometry> menu = x->WaitForWindow(kMenu, 5s);
        ASSERT_TRUE(menu.has_value()) << "a right click opens the menu";
        ClickMenuRow(*menu, 3, 4); // "Exit"
        // Well before the countdown would have ended by itself.
        ASSERT_TRUE(WaitUntil([&] { return !torvik->Running(); }, 5s))
            << "\"Exit\" did not end the program";
        EXPECT_EQ(torvik->Stop(), 0);
    } else {
        // The macros are saved on the way out, which the sanitizers make slow.
        EXPECT_EQ(torvik->Stop(SIGTERM, 20s), 0) << "ended by its handler, not the signal";
    }
    EXPECT_TRUE(std::filesystem::exists(macroList)) << "the macros are saved at the end";
    const std::vector<std::string> lines = ReadLines(trace);
    EXPECT_TRUE(std::ranges::none_of(lines, [](const std::string& line) {
        return Contains(line, " cmd=0x05 sub=0x02 ");
    })) << "the cancelled analysis read a result";
}

INSTANTIATE_TEST_SUITE_P(Ways, TorvikSensorPageEnd,
                         testing::Values(EndWay{"TrayExit", true}, EndWay{"Terminate", false}),
                         [](const testing::TestParamInfo<EndWay>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
