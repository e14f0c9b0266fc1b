// The front-window watchers in real sessions: on an X server (Xvfb) whose root window this test
// sets as a window manager would, and on a headless sway focused through swaymsg. The probe
// program runs the watcher chosen for its session and writes what it reports.
#include "../NeedInstalled.h"
#include "../Watching.h"
#include "../gui/VirtualDisplay.h"
#include "../gui/XSession.h"
#include "../wayland/SwaySession.h"
#include "RootWindow.h"
#include "TestFiles.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

constexpr auto kWait = 10s;
constexpr const char* kProbeTitle = "active window probe";
constexpr const char* kProbeAppId = "io.github.torvik.ActiveWindowProbe";

// The probe's lines that start with `kind` ("activated", "open"), from index `from` on.
std::vector<std::string> LinesOf(const std::string& path, const std::string& kind,
                                 size_t from = 0) {
    std::vector<std::string> found;
    const std::vector<std::string> lines = ReadLines(path);
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].starts_with(kind + "|")) {
            found.push_back(lines[i]);
        }
    }
    return found;
}

// Waits until the probe completed `count` reports, open list and all; false after the wait.
bool WaitForActivations(const std::string& path, size_t count) {
    return WaitUntil([&] { return LinesOf(path, "listed").size() >= count; }, kWait);
}

// Adds the report due after a change (none: nothing to wait for) to those expected and waits for
// it, so that the next change cannot overtake it.
void AwaitReport(const std::string& path, const std::string* report,
                 std::vector<std::string>& expected, const std::string& change) {
    if (report == nullptr) {
        return;
    }
    expected.push_back(*report);
    ASSERT_TRUE(WaitForActivations(path, expected.size())) << "no report after " << change << ":\n"
                                                           << Tail(path, 0);
}

// The open applications the probe listed after its last activation.
std::vector<std::string> LastOpenList(const std::string& path) {
    const std::vector<std::string> lines = ReadLines(path);
    size_t last = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("activated|")) {
            last = i;
        }
    }
    std::vector<std::string> open = LinesOf(path, "open", last);
    std::sort(open.begin(), open.end());
    return open;
}

// A desktop entry and its icon, as an installed application has them.
void InstallDesktopEntry(const std::string& dataHome, const std::string& fileName,
                         const std::string& body) {
    const std::filesystem::path folder = std::filesystem::path(dataHome) / "applications";
    std::filesystem::create_directories(folder);
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(QColor("orange"));
    const std::string iconPath = (folder / (fileName + ".png")).string();
    icon.save(QString::fromStdString(iconPath));
    std::ofstream(folder / (fileName + ".desktop"))
        << "[Desktop Entry]\nType=Application\nExec=true\nIcon=" << iconPath << "\n"
        << body;
}

void SaveScreenshot(const std::function<bool(const std::string&)>& take) {
    std::filesystem::create_directories(TORVIK_E2E_SCREENSHOTS);
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_TRUE(take(std::string(TORVIK_E2E_SCREENSHOTS) + "/" + name + ".png"));
}

class ActiveWindowX11 : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            NeedInstalled(VirtualDisplay::Available(), "Xvfb", "TORVIK_REQUIRE_XVFB"));
        if (IsSkipped()) {
            return;
        }
        display = std::make_unique<VirtualDisplay>(800, 600);
        ASSERT_FALSE(display->Name().empty()) << "Xvfb did not start";
        for (const char* name : {"home", "runtime", "data"}) {
            ::mkdir((folder / name).c_str(), 0700);
        }
        x = std::make_unique<XSession>(
            display->Name(),
            std::vector<std::string>{
                "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + folder / "home",
                "XDG_RUNTIME_DIR=" + folder / "runtime", "XDG_DATA_HOME=" + folder / "data",
                "QT_QPA_PLATFORM=xcb", "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus"});
    }

    // The id of the window whose WM_CLASS instance is `instance`, as a number.
    uint32_t WindowWithInstance(const std::string& instance) {
        const std::optional<WindowGeometry> window =
            x->WaitForWindow("^" + instance + "$", kWait, "--classname");
        return window.has_value() ? static_cast<uint32_t>(std::stoul(window->id)) : 0;
    }

    TempFolder folder;
    const std::string probeOut = folder / "probe.txt";
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<XSession> x;
};

TEST_F(ActiveWindowX11, ReportsEachNewFrontWindowWithItsClassProgramAndOwner) {
    // Found through StartupWMClass, as no entry is named after the class.
    InstallDesktopEntry(folder / "data", "alpha-tool",
                        "Name=Alpha Tool\nStartupWMClass=AlphaClass\n");
    const auto alphaProcess =
        x->Start(TORVIK_E2E_NAMED_WINDOW, {"--class", "AlphaClass", "-name", "alpha-one", "--title",
                                           "Alpha", "--colour", "steelblue", "--at", "300,60"});
    const auto logoProcess =
        x->Start("/usr/bin/xlogo", {"-name", "beta-logo", "-geometry", "200x150+300+300"});
    const uint32_t alpha = WindowWithInstance("alpha-one");
    const uint32_t logo = WindowWithInstance("beta-logo");
    ASSERT_NE(alpha, 0u) << "the Qt window did not map";
    ASSERT_NE(logo, 0u) << "xlogo did not map";

    RootWindow root(display->Name());
    root.SetClients({alpha, logo});
    root.SetActive(alpha); // in front before the watcher starts: its first report
    const auto probeProcess = x->Start(TORVIK_E2E_ACTIVE_WINDOW, {probeOut});
    const std::optional<WindowGeometry> probeWindow = x->WaitForWindow(kProbeTitle, kWait);
    ASSERT_TRUE(probeWindow.has_value()) << "the probe did not start: " << Tail(probeOut, 0);
    const uint32_t probe = static_cast<uint32_t>(std::stoul(probeWindow->id));
    root.SetClients({alpha, logo, probe});

    // xlogo sets no _NET_WM_PID: its program is unknown.
    const std::string alphaLine = "activated|app_id=|class=AlphaClass|instance=alpha-one|"
                                  "executable=" TORVIK_E2E_NAMED_WINDOW "|own=0|";
    const std::string logoLine =
        "activated|app_id=|class=XLogo|instance=beta-logo|executable=|own=0|";
    const std::string probeLine =
        "activated|app_id=|class=torvik-e2e-active-window|instance="
        "torvik-e2e-active-window|executable=" TORVIK_E2E_ACTIVE_WINDOW "|own=1|";
    // What the window manager does, and the report it makes (none: the same window again, or no
    // window in front). A report waits for the one before, so none is lost to a later change; a
    // report where none is due shows as a line too many.
    const struct {
        uint32_t window;
        const std::string* report;
    } steps[] = {
        {alpha, &alphaLine}, // the one found at start
        {alpha, nullptr},    {logo, &logoLine},   {XCB_NONE, nullptr},
        {logo, nullptr},     {probe, &probeLine}, {alpha, &alphaLine},
    };
    std::vector<std::string> expected;
    for (const auto& step : steps) {
        if (&step != &steps[0]) {
            root.SetActive(step.window);
        }
        ASSERT_NO_FATAL_FAILURE(
            AwaitReport(probeOut, step.report, expected, "window " + std::to_string(step.window)));
    }
    EXPECT_EQ(LinesOf(probeOut, "activated"), expected);

    // The probe's own window is left out of the list it would offer.
    EXPECT_EQ(
        LastOpenList(probeOut),
        (std::vector<std::string>{
            "open|app_id=|class=AlphaClass|instance=alpha-one|executable=" TORVIK_E2E_NAMED_WINDOW
            "|name=Alpha Tool|icon=yes|",
            "open|app_id=|class=XLogo|instance=beta-logo|executable=|name=XLogo|icon=no|"}));
    SaveScreenshot([&](const std::string& path) { return x->Screenshot(path); });
}

TEST(ActiveWindowReach, OffscreenHasNoWindowInFrontToFollow) {
    TempFolder folder;
    const std::string out = folder / "probe.txt";
    const ProcessResult probe = RunProcess(
        "/usr/bin/env", {"-i", "QT_QPA_PLATFORM=offscreen", TORVIK_E2E_ACTIVE_WINDOW, out});
    EXPECT_EQ(probe.exitCode, 2) << probe.err;
    EXPECT_EQ(ReadLines(out), (std::vector<std::string>{
                                  "unavailable|Without a desktop there is no window in front to "
                                  "follow|"}));
}

// How the probe runs on sway: natively, or through Xwayland, where the compositor still reports
// the native windows and the probe's own by the X11 class sway gives it as app id.
struct ProbePlatform {
    const char* qpa;
    bool xwayland;
    const char* ownAppId;
};

void PrintTo(const ProbePlatform& platform, std::ostream* out) {
    *out << platform.qpa;
}

class ActiveWindowSway : public testing::TestWithParam<ProbePlatform> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            NeedInstalled(SwaySession::Available(), "sway or grim", "TORVIK_REQUIRE_SWAY"));
        if (IsSkipped()) {
            return;
        }
        for (const char* name : {"home", "data"}) {
            ::mkdir((folder / name).c_str(), 0700);
        }
        // Named after the app id, as desktop entries of Wayland programs are.
        InstallDesktopEntry(folder / "data", "org.example.Alpha", "Name=Alpha Example\n");
        sway = std::make_unique<SwaySession>(
            folder.str(), 1024, 768, GetParam().xwayland,
            std::vector<std::string>{"PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                                     "HOME=" + folder / "home", "XDG_DATA_HOME=" + folder / "data",
                                     "QT_QPA_PLATFORM=wayland",
                                     "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus"});
        ASSERT_TRUE(sway->Running()) << "sway did not start:\n" << sway->Log();
    }

    std::unique_ptr<BackgroundProcess>
    StartWindow(const std::string& appId, const std::string& colour, const std::string& position) {
        auto process = sway->Start(TORVIK_E2E_NAMED_WINDOW,
                                   {"--app-id", appId, "--title", appId, "--colour", colour});
        EXPECT_TRUE(sway->WaitForWindow(appId, kWait).has_value()) << appId << " did not map";
        // Side by side in the screenshot, not on top of each other in the middle.
        Swaymsg("[app_id=" + appId + "] move position " + position);
        return process;
    }

    void Swaymsg(const std::string& command) {
        const ProcessResult done = sway->Run("/usr/bin/swaymsg", {command});
        ASSERT_EQ(done.exitCode, 0) << command << ": " << done.out << done.err;
    }

    TempFolder folder;
    const std::string probeOut = folder / "probe.txt";
    std::unique_ptr<SwaySession> sway;
};

TEST_P(ActiveWindowSway, ReportsEachNewFrontWindowByAppIdAndListsTheOpenOnes) {
    const auto alphaProcess = StartWindow("org.example.Alpha", "steelblue", "40 40");
    const auto betaProcess = StartWindow("org.example.Beta", "firebrick", "40 400");
    // The probe writes into the session's folder, which may belong to another user.
    const auto probeProcess =
        sway->Start(TORVIK_E2E_ACTIVE_WINDOW, {probeOut, "-platform", GetParam().qpa});
    // An X11 window is known by its title.
    ASSERT_TRUE(
        sway->WaitForWindow(GetParam().xwayland ? kProbeTitle : kProbeAppId, kWait).has_value())
        << "the probe did not start: " << Tail(probeOut, 0);

    const auto line = [](const std::string& appId, bool own) {
        return "activated|app_id=" + appId +
               "|class=|instance=|executable=|own=" + (own ? "1" : "0") + "|";
    };
    const std::string alphaLine = line("org.example.Alpha", false);
    const std::string betaLine = line("org.example.Beta", false);
    const std::string probeLine = line(GetParam().ownAppId, true);
    // sway focuses each new window: Beta when the probe starts watching, then the probe's own.
    std::vector<std::string> expected = {betaLine, probeLine};
    ASSERT_TRUE(WaitForActivations(probeOut, expected.size())) << Tail(probeOut, 0);
    // What the user does, and the report it makes: none for the window already in front, nor
    // for the one that was in front before an empty workspace was.
    const struct {
        std::string command;
        const std::string* report;
    } steps[] = {
        {"[app_id=org.example.Alpha] focus", &alphaLine},
        {"[app_id=org.example.Alpha] focus", nullptr},
        {"[app_id=org.example.Beta] focus", &betaLine},
        {"workspace 2", nullptr},
        {"workspace 1", nullptr},
        {std::string("[title=\"") + kProbeTitle + "\"] focus", &probeLine},
    };
    for (const auto& step : steps) {
        ASSERT_NO_FATAL_FAILURE(Swaymsg(step.command));
        ASSERT_NO_FATAL_FAILURE(AwaitReport(probeOut, step.report, expected, step.command));
    }
    EXPECT_EQ(LinesOf(probeOut, "activated"), expected);

    EXPECT_EQ(LastOpenList(probeOut),
              (std::vector<std::string>{
                  "open|app_id=org.example.Alpha|class=|instance=|executable=|name=Alpha "
                  "Example|icon=yes|",
                  "open|app_id=org.example.Beta|class=|instance=|executable=|name=org.example."
                  "Beta|icon=no|"}));
    SaveScreenshot([&](const std::string& path) {
        const std::string png = sway->Screenshot();
        std::ofstream(path, std::ios::binary) << png;
        return !png.empty();
    });
}

INSTANTIATE_TEST_SUITE_P(Platforms, ActiveWindowSway,
                         testing::Values(ProbePlatform{"wayland", false, kProbeAppId},
                                         ProbePlatform{"xcb", true, "torvik-e2e-active-window"}),
                         [](const auto& info) { return std::string(info.param.qpa); });

} // namespace
