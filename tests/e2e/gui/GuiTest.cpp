// The real torvik on its own Xvfb, talking to torvik-sim, clicked with xdotool as a user would.
// Each test leaves a screenshot in <build>/e2e-screenshots/<test>.png for review.
#include "TestFiles.h"
#include "VirtualDisplay.h"
#include "XSession.h"
#include "profiles/Profile.h"
#include "profiles/ProfileFile.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace torvik;
using namespace std::chrono_literals;

namespace {

constexpr const char* kMainWindow = "^TORVIK Software$";
constexpr const char* kMessageBox = "^VELMOR$";
constexpr const char* kTrayMenu = "^menu$";
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// Controls of the main window, in window pixels.
struct Rect {
    int x, y, width, height;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};
constexpr Rect kApplyButton{617, 563, 55, 24};
constexpr Rect kCancelButton{678, 563, 54, 24};
constexpr Rect kProfileButtons[] = {{25, 187, 140, 20},
                                    {182, 187, 139, 20},
                                    {337, 187, 140, 20},
                                    {492, 187, 141, 20},
                                    {649, 187, 142, 20}};
constexpr int kTrayMenuWidth = 105;

// The poll runs every 2 s; a little slack for a loaded machine.
constexpr auto kPollWait = 3500ms;
// An Apply: ten pages of at least 60 ms each and 1.5 s for the select, plus the firmware check.
constexpr auto kApplyWait = 10s;

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Waits until a line from index `from` on contains every part; its index, or -1.
int WaitForLine(const std::string& path, std::size_t from, std::vector<std::string> parts,
                std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        const std::vector<std::string> lines = ReadLines(path);
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (std::all_of(parts.begin(), parts.end(),
                            [&](const std::string& part) { return Contains(lines[i], part); })) {
                return static_cast<int>(i);
            }
        }
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

// The lines from index `from` on, for failure messages.
std::string Tail(const std::string& path, std::size_t from) {
    std::string text;
    const std::vector<std::string> lines = ReadLines(path);
    for (std::size_t i = from; i < lines.size(); ++i) {
        text += lines[i] + "\n";
    }
    return text;
}

// "slot=S page=P" of every configuration page set in the trace lines [from, to).
std::vector<std::string> PagesWritten(const std::vector<std::string>& trace, std::size_t from,
                                      std::size_t to) {
    std::vector<std::string> pages;
    for (std::size_t i = from; i < to && i < trace.size(); ++i) {
        const std::size_t slot = trace[i].find(" slot=");
        if (Contains(trace[i], " set 0x61 ") && slot != std::string::npos) {
            pages.push_back(trace[i].substr(slot + 1));
        }
    }
    return pages;
}

std::vector<std::string> AllPagesInOrder() {
    std::vector<std::string> pages;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        for (int page = 0; page < 2; ++page) {
            pages.push_back("slot=" + std::to_string(slot) + " page=" + std::to_string(page));
        }
    }
    return pages;
}

// What the pointer-settings recorder writes for profile i of WriteProfiles: the desktop's speed
// is twice the profile's pointer speed.
std::string SpeedOf(int profile) {
    return " speed=" + std::to_string(2 * (profile + 1)) + " ";
}

class TorvikGui : public testing::Test {
protected:
    void SetUp() override {
        if (!test::VirtualDisplay::Available()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        display = std::make_unique<test::VirtualDisplay>(kScreenWidth, kScreenHeight);
        ASSERT_FALSE(display->Name().empty()) << "Xvfb did not start";
        for (const char* name : {"home", "runtime", "data", "config"}) {
            ::mkdir((folder / name).c_str(), 0700);
        }
        x = std::make_unique<test::XSession>(
            display->Name(),
            std::vector<std::string>{
                "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + folder / "home",
                "XDG_RUNTIME_DIR=" + folder / "runtime", "XDG_DATA_HOME=" + folder / "data",
                "XDG_CONFIG_HOME=" + folder / "config", "QT_QPA_PLATFORM=xcb",
                // No session bus: Qt then puts its icon into the XEmbed tray.
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus",
                "TORVIK_DEVICE=sim:" + socket, "TORVIK_POINTER_SETTINGS=record:" + pointerRecord,
                "TORVIK_OPEN_ADDRESS=record:" + folder / "addresses.txt",
                "TORVIK_FIRST_PAINT_FILE=" + firstPaint});
    }

    void StartSimulator() {
        sim = std::make_unique<test::BackgroundProcess>(
            TORVIK_SIM, std::vector<std::string>{"--socket", socket, "--trace", trace, "--state",
                                                 folder / "state.bin"});
        ASSERT_TRUE(test::WaitForPath(socket)) << "torvik-sim did not start";
    }

    test::ProcessResult SimCtl(const std::string& command) {
        return test::RunProcess(TORVIK_SIM, {"ctl", socket, command});
    }

    // An XEmbed tray host along the bottom of the screen, ready before torvik makes its icon:
    // Qt looks for a tray only then. tint2 waits up to 15 s for a window manager to announce
    // its desktops, so the count is set for it; it shows its panel once the tray holds an icon.
    void StartTray() {
        const std::string config = folder / "tint2rc";
        std::ofstream(config) << "panel_items = S\n"
                                 "panel_position = bottom right horizontal\n"
                                 "panel_size = 200 32\n";
        ASSERT_EQ(x->Run("/usr/bin/xprop", {"-root", "-f", "_NET_NUMBER_OF_DESKTOPS", "32c", "-set",
                                            "_NET_NUMBER_OF_DESKTOPS", "1"})
                      .exitCode,
                  0);
        tray = x->Start("/usr/bin/tint2", {"-c", config});
        ASSERT_TRUE(x->WaitForTray(10s)) << "tint2 did not take the system tray";
    }

    // Five profiles told apart by name and pointer speed (1 .. 5), so the desktop settings the
    // program applies show which profile it switched to.
    void WriteProfiles() {
        const std::string profiles = folder / "data/Velmor/TORVIK/Profiles";
        std::filesystem::create_directories(profiles);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            Profile profile = CreateProfileRecord(slot, profiles);
            profile.name = u"Slot " + std::u16string(1, char16_t(u'0' + slot));
            profile.pointerSpeed = static_cast<std::uint8_t>(slot + 1);
            ASSERT_TRUE(SaveProfile(profile, profile.filePath));
        }
    }

    void StartTorvik() {
        torvik = x->Start(TORVIK, {});
        ASSERT_TRUE(test::WaitForPath(firstPaint, 15s)) << "no first paint";
        const std::optional<test::WindowGeometry> shown = x->WaitForWindow(kMainWindow, 5s);
        ASSERT_TRUE(shown.has_value()) << "no window named TORVIK Software";
        window = *shown;
        EXPECT_EQ(window.width, 800);
        EXPECT_EQ(window.height, 600);
    }

    void ClickInWindow(const Rect& control) {
        x->Click(window.x + control.CentreX(), window.y + control.CentreY());
    }

    // The screen now, saved under the test's name; the picture is returned for pixel checks.
    QImage SaveScreenshot(const std::string& suffix = "") {
        std::filesystem::create_directories(TORVIK_E2E_SCREENSHOTS);
        const std::string path = std::string(TORVIK_E2E_SCREENSHOTS) + "/" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 suffix + ".png";
        EXPECT_TRUE(x->Screenshot(path)) << path;
        return QImage(QString::fromStdString(path));
    }

    // Whether a control of the window looks different in two screenshots.
    bool Changed(const QImage& before, const QImage& after, const Rect& control) const {
        const QRect area(window.x + control.x, window.y + control.y, control.width, control.height);
        return before.copy(area) != after.copy(area);
    }

    // The lines the pointer-settings recorder wrote for each applied profile.
    std::vector<std::string> PointerApplies() {
        std::vector<std::string> applies;
        for (const std::string& line : ReadLines(pointerRecord)) {
            if (line.rfind("apply", 0) == 0) {
                applies.push_back(line);
            }
        }
        return applies;
    }
    bool WaitForPointerApplies(std::size_t count, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (PointerApplies().size() < count) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    test::TempFolder folder;
    const std::string socket = folder / "sim.sock";
    const std::string trace = folder / "trace.txt";
    const std::string pointerRecord = folder / "pointer-settings.txt";
    const std::string firstPaint = folder / "first-paint";
    const std::string macroList = folder / "data/Velmor/TORVIK/Macros/macroList.dat";
    std::unique_ptr<test::VirtualDisplay> display;
    std::unique_ptr<test::XSession> x;
    std::unique_ptr<test::BackgroundProcess> sim;
    std::unique_ptr<test::BackgroundProcess> tray;
    std::unique_ptr<test::BackgroundProcess> torvik;
    test::WindowGeometry window;
};

TEST_F(TorvikGui, SecondStartShowsTheHiddenWindowAndEndsWithoutOne) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ClickInWindow(kCancelButton);
    ASSERT_TRUE(x->WaitUntilGone(kMainWindow, 3s)) << "Cancel hides the window";

    // The first instance painted long ago; a new first-paint file would be the second's.
    std::filesystem::remove(firstPaint);
    const test::ProcessResult second = x->Run(TORVIK, {}, 15s);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_LT(second.elapsed, 5s);
    EXPECT_FALSE(std::filesystem::exists(firstPaint)) << "the second start painted a window";

    EXPECT_TRUE(x->WaitForWindow(kMainWindow, 5s)) << "the running program shows its window";
    EXPECT_EQ(x->VisibleWindows(kMainWindow).size(), 1u);
    EXPECT_TRUE(torvik->Running());
    SaveScreenshot();
}

TEST_F(TorvikGui, ApplyWritesTheFiveProfilesIntoTheMouseAndSelectsTheShownOne) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    // The first poll after the start always follows the mouse (slot 0); the click comes after it.
    ASSERT_TRUE(WaitForPointerApplies(1, kPollWait)) << "the window never polled the mouse";

    const std::size_t before = ReadLines(trace).size();
    ClickInWindow(kProfileButtons[2]);
    ClickInWindow(kApplyButton);
    const int answer = WaitForLine(trace, before, {" get 0x60 cmd=0x04 ", "status=1"}, kApplyWait);
    ASSERT_GE(answer, 0) << "no answered select in the trace:\n" << Tail(trace, before);
    SaveScreenshot();

    const std::vector<std::string> lines = ReadLines(trace);
    EXPECT_EQ(PagesWritten(lines, before, answer), AllPagesInOrder());
    EXPECT_TRUE(Contains(lines[answer - 1], " set 0x60 cmd=0x04 ")) << lines[answer - 1];
    EXPECT_TRUE(Contains(lines[answer - 1], " slot=2")) << lines[answer - 1];
    EXPECT_TRUE(Contains(SimCtl("status").out, "active 2"));
    EXPECT_TRUE(Contains(PointerApplies().back(), SpeedOf(2))) << "the desktop gets profile 3's";

    // What the mouse holds is what the program saved, slot by slot.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::string file = folder / ("data/Velmor/TORVIK/Profiles/Default" +
                                           std::to_string(slot + 1) + ".profile");
        const test::ProcessResult image =
            test::RunProcess(TORVIKCTL, {"image", file, "--slot", std::to_string(slot)});
        const test::ProcessResult dump =
            test::RunProcess(TORVIK_SIM, {"ctl", socket, "dump", std::to_string(slot)});
        ASSERT_EQ(image.exitCode, 0) << image.err;
        EXPECT_EQ(dump.out, image.out) << "slot " << slot;
    }
    EXPECT_TRUE(std::filesystem::exists(macroList));
}

TEST_F(TorvikGui, WindowFollowsTheMouseProfileButtonOnlyWhileInFront) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ASSERT_TRUE(WaitForPointerApplies(1, kPollWait)) << "the window never polled the mouse";
    const QImage before = SaveScreenshot("-before");

    ASSERT_EQ(SimCtl("press-profile-button").exitCode, 0);
    ASSERT_TRUE(WaitForPointerApplies(2, kPollWait)) << "the window did not follow slot 1";
    const QImage after = SaveScreenshot();
    const std::vector<std::string> applies = PointerApplies();
    EXPECT_TRUE(Contains(applies[0], SpeedOf(0))) << applies[0];
    EXPECT_TRUE(Contains(applies[1], SpeedOf(1))) << applies[1];

    // The selected profile button is drawn differently: the state moved from 1 to 2.
    EXPECT_TRUE(Changed(before, after, kProfileButtons[0]));
    EXPECT_TRUE(Changed(before, after, kProfileButtons[1]));
    EXPECT_FALSE(Changed(before, after, kProfileButtons[2]));

    // Hidden, the window leaves the mouse alone; shown again, it catches up within one period.
    ClickInWindow(kCancelButton);
    ASSERT_TRUE(x->WaitUntilGone(kMainWindow, 3s));
    ASSERT_EQ(SimCtl("press-profile-button").exitCode, 0);
    std::this_thread::sleep_for(kPollWait);
    EXPECT_EQ(PointerApplies().size(), 2u) << "a hidden window followed the mouse";
    ASSERT_EQ(x->Run(TORVIK, {}).exitCode, 0);
    ASSERT_TRUE(WaitForPointerApplies(3, kPollWait)) << "the shown window did not follow slot 2";
    EXPECT_TRUE(Contains(PointerApplies()[2], SpeedOf(2))) << PointerApplies()[2];
}

TEST_F(TorvikGui, ApplyWithoutTheMouseWarnsAndWritesAgainOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ASSERT_EQ(SimCtl("unplug").exitCode, 0);

    ClickInWindow(kApplyButton);
    const std::optional<test::WindowGeometry> box = x->WaitForWindow(kMessageBox, 10s);
    ASSERT_TRUE(box.has_value()) << "no \"TORVIK mouse not found !\" message";
    SaveScreenshot();
    x->Key(box->id, "Return");
    EXPECT_TRUE(x->WaitUntilGone(kMessageBox, 3s)) << "Enter closes the message";

    ASSERT_EQ(SimCtl("plug").exitCode, 0);
    std::this_thread::sleep_for(1500ms); // the program gives an arriving mouse 900 ms
    const std::size_t before = ReadLines(trace).size();
    ClickInWindow(kApplyButton);
    const int answer = WaitForLine(trace, before, {" get 0x60 cmd=0x04 ", "status=1"}, kApplyWait);
    ASSERT_GE(answer, 0) << "the replugged mouse was not written; trace:\n" << Tail(trace, before);
    EXPECT_EQ(PagesWritten(ReadLines(trace), before, answer), AllPagesInOrder());
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(x->VisibleWindows(kMessageBox).empty()) << "a message after a good Apply";
}

TEST_F(TorvikGui, TrayIconShowsTheWindowAndItsMenuExitEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTray());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ClickInWindow(kCancelButton);
    ASSERT_TRUE(x->WaitUntilGone(kMainWindow, 3s));

    // With the window hidden, the icon is the program's only mapped window.
    const std::optional<test::WindowGeometry> icon =
        x->WaitForWindow("^torvik$", 5s, "--classname");
    ASSERT_TRUE(icon.has_value()) << "no icon in the tray";
    EXPECT_EQ(x->VisibleWindows("^torvik$", "--classname").size(), 1u);
    const int iconX = icon->x + icon->width / 2;
    const int iconY = icon->y + icon->height / 2;

    x->Click(iconX, iconY);
    EXPECT_TRUE(x->WaitForWindow(kMainWindow, 5s)) << "a click on the icon shows the window";
    ClickInWindow(kCancelButton);
    ASSERT_TRUE(x->WaitUntilGone(kMainWindow, 3s));

    x->Click(iconX, iconY, 3);
    const std::optional<test::WindowGeometry> menu = x->WaitForWindow(kTrayMenu, 5s);
    ASSERT_TRUE(menu.has_value()) << "a right click opens the menu";
    SaveScreenshot();
    EXPECT_EQ(menu->width, kTrayMenuWidth);
    EXPECT_EQ(menu->x + menu->width, iconX) << "its bottom-right corner is at the cursor";
    EXPECT_EQ(menu->y + menu->height, iconY);

    ASSERT_FALSE(std::filesystem::exists(macroList)) << "nothing saved the macros yet";
    // Two rows of equal height between 4-pixel margins: "Config Mouse", then "Exit".
    const int rowHeight = (menu->height - 8) / 2;
    x->Click(menu->x + menu->width / 2, menu->y + 4 + rowHeight + rowHeight / 2);
    for (int i = 0; i < 100 && torvik->Running(); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(torvik->Running()) << "\"Exit\" did not end the program";
    EXPECT_EQ(torvik->Stop(), 0);
    EXPECT_TRUE(std::filesystem::exists(macroList)) << "the macros are saved at exit";
}

} // namespace
