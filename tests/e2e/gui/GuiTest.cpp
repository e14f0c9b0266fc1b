// The real torvik on its own Xvfb, talking to torvik-sim, clicked with xdotool as a user would.
// Each test leaves a screenshot in <build>/e2e-screenshots/<test>.png for review.
#include "GuiFixture.h"
#include "profiles/Profile.h"

#include <filesystem>
#include <future>
#include <gtest/gtest.h>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

constexpr int kTrayMenuWidth = 105; // at least: wider for "Automatic Switching..."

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

TEST_F(TorvikGui, SecondStartShowsTheHiddenWindowAndEndsWithoutOne) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTray()); // the window hides only where a tray can bring it back
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ClickInWindow(kCancelButtonRect);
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

// On X11 a launcher shows that its program is starting until a window of that start maps or the
// start is ended: a second start ends without a window, so the running one takes it over.
TEST_F(TorvikGui, SecondStartHandsItsStartupIdToTheRunningWindow) {
    struct Case {
        const char* what;
        std::string id;
        std::string quoted; // as the startup message and xprop quote it
    };
    const Case cases[] = {
        {"a plain id", "launcher-1234-host-torvik-0_TIME5678",
         "\"launcher-1234-host-torvik-0_TIME5678\""},
        {"an id with quotes and a backslash", R"(host "x" \1_TIME9)", R"("host \"x\" \\1_TIME9")"},
    };
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    const std::string messages = folder / "startup-messages.txt";
    const std::unique_ptr<BackgroundProcess> listener =
        x->Start(TORVIK_E2E_X11, {"startup-messages", messages, "60"});
    ASSERT_TRUE(WaitForPath(messages)) << "the listener did not start";
    std::size_t from = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ProcessResult second =
            x->Run("/usr/bin/env", {"DESKTOP_STARTUP_ID=" + c.id, TORVIK}, 15s);
        EXPECT_EQ(second.exitCode, 0) << second.err;
        const int removed = WaitForLine(messages, from, {"remove: ID=" + c.quoted}, 5s);
        EXPECT_GE(removed, 0) << "the launch was not ended:\n" << Tail(messages, from);
        from = static_cast<std::size_t>(std::max(removed, 0)) + 1;
        const test::ProcessResult property =
            x->Run("/usr/bin/xprop", {"-id", window.id, "_NET_STARTUP_ID"});
        EXPECT_EQ(property.out, "_NET_STARTUP_ID(UTF8_STRING) = " + c.quoted + "\n");
    }
}

TEST_F(TorvikGui, ApplyWritesTheFiveProfilesIntoTheMouseAndSelectsTheShownOne) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    // The first poll after the start always follows the mouse (slot 0); the click comes after it.
    ASSERT_TRUE(WaitForPointerApplies(1, kPollWait)) << "the window never polled the mouse";

    const std::size_t before = ReadLines(trace).size();
    ClickInWindow(kProfileButtonRects[2]);
    ClickInWindow(kApplyButtonRect);
    const int answer = WaitForSelectAnswer(before);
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
        ExpectSlotHoldsSavedProfile(slot);
    }
    EXPECT_TRUE(std::filesystem::exists(macroList));
}

TEST_F(TorvikGui, WindowFollowsTheMouseProfileButtonOnlyWhileInFront) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    ASSERT_NO_FATAL_FAILURE(StartTray());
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
    EXPECT_TRUE(Changed(before, after, kProfileButtonRects[0]));
    EXPECT_TRUE(Changed(before, after, kProfileButtonRects[1]));
    EXPECT_FALSE(Changed(before, after, kProfileButtonRects[2]));

    // Hidden, the window leaves the mouse alone; shown again, it catches up within one period.
    ClickInWindow(kCancelButtonRect);
    ASSERT_TRUE(x->WaitUntilGone(kMainWindow, 3s));
    ASSERT_EQ(SimCtl("press-profile-button").exitCode, 0);
    // Waits for what must not happen: a hidden window following within a poll period.
    EXPECT_FALSE(WaitForPointerApplies(3, kPollWait)) << "a hidden window followed the mouse";
    ASSERT_EQ(x->Run(TORVIK, {}).exitCode, 0);
    ASSERT_TRUE(WaitForPointerApplies(3, kPollWait)) << "the shown window did not follow slot 2";
    EXPECT_TRUE(Contains(PointerApplies()[2], SpeedOf(2))) << PointerApplies()[2];
}

TEST_F(TorvikGui, ApplyWithoutTheMouseWarnsAndWritesAgainOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ASSERT_EQ(SimCtl("unplug").exitCode, 0);

    ClickInWindow(kApplyButtonRect);
    const std::optional<test::WindowGeometry> box = x->WaitForWindow(kMessageBox, 10s);
    ASSERT_TRUE(box.has_value()) << "no \"TORVIK mouse not found !\" message";
    SaveScreenshot();
    x->Key(box->id, "Return");
    EXPECT_TRUE(x->WaitUntilGone(kMessageBox, 3s)) << "Enter closes the message";

    const std::size_t unplugged = ReadLines(trace).size();
    ASSERT_EQ(SimCtl("plug").exitCode, 0);
    // After its pause the program reads the arrived mouse's version.
    ASSERT_GE(WaitForLine(trace, unplugged, {" get 0x60 cmd=0x02 ", "status=1"}, 10s), 0)
        << "the program did not take the mouse back; trace:\n"
        << Tail(trace, unplugged);
    const std::size_t before = ReadLines(trace).size();
    ClickInWindow(kApplyButtonRect);
    const int answer = WaitForSelectAnswer(before);
    ASSERT_GE(answer, 0) << "the replugged mouse was not written; trace:\n" << Tail(trace, before);
    EXPECT_EQ(PagesWritten(ReadLines(trace), before, answer), AllPagesInOrder());
    // The Apply reports when its worker ends, right after the select answer.
    EXPECT_FALSE(x->WaitForWindow(kMessageBox, 1s)) << "a message after a good Apply";
}

TEST_F(TorvikGui, AnotherProgramsSurfaceAnalysisHoldsThePollAndApplyUntilItsRead) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    const std::size_t before = ReadLines(trace).size();
    // Longer than two poll periods: the window, in front, would poll twice meanwhile.
    auto analysis = std::async(std::launch::async, [&] {
        return RunProcess(TORVIKCTL, {"--device=sim:" + socket, "surface", "--seconds", "5"});
    });
    const int start = WaitForLine(trace, before, {" set 0x60 cmd=0x05 sub=0x01 "}, 10s);
    ASSERT_GE(start, 0) << "the analysis did not start; trace:\n" << Tail(trace, before);
    ClickInWindow(kApplyButtonRect);

    const ProcessResult measured = analysis.get();
    EXPECT_EQ(measured.exitCode, 0) << measured.err;
    const int applied = WaitForSelectAnswer(static_cast<std::size_t>(start));
    ASSERT_GE(applied, 0) << "the Apply did not go once the analysis was read; trace:\n"
                          << Tail(trace, static_cast<std::size_t>(start));
    const std::vector<std::string> lines = ReadLines(trace);
    ASSERT_GT(lines.size(), static_cast<std::size_t>(start + 2));
    EXPECT_TRUE(Contains(lines[start + 2], " set 0x60 cmd=0x05 sub=0x02 "))
        << "nothing between the analysis' start and its read; trace:\n"
        << Tail(trace, static_cast<std::size_t>(start));
    EXPECT_EQ(
        PagesWritten(lines, static_cast<std::size_t>(start), static_cast<std::size_t>(applied)),
        AllPagesInOrder());
    // And the poll goes on.
    EXPECT_GE(
        WaitForLine(trace, static_cast<std::size_t>(applied), {" set 0x60 cmd=0x03 "}, kPollWait),
        0);
    EXPECT_FALSE(x->WaitForWindow(kMessageBox, 1s)) << "a message though nothing failed";
}

TEST_F(TorvikGui, TrayIconShowsTheWindowAndItsMenuExitEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTray());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ClickInWindow(kCancelButtonRect);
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
    ClickInWindow(kCancelButtonRect);
    ASSERT_TRUE(x->WaitUntilGone(kMainWindow, 3s));

    x->Click(iconX, iconY, 3);
    const std::optional<test::WindowGeometry> menu = x->WaitForWindow(kMenu, 5s);
    ASSERT_TRUE(menu.has_value()) << "a right click opens the menu";
    SaveScreenshot();
    EXPECT_GE(menu->width, kTrayMenuWidth);
    EXPECT_EQ(menu->x + menu->width, iconX) << "its bottom-right corner is at the cursor";
    EXPECT_EQ(menu->y + menu->height, iconY);

    ASSERT_FALSE(std::filesystem::exists(macroList)) << "nothing saved the macros yet";
    // Four rows: "Config Mouse", "Minimize", "Automatic Switching...", then "Exit".
    ClickMenuRow(*menu, 3, 4);
    ASSERT_TRUE(WaitUntil([&] { return !torvik->Running(); }, 5s))
        << "\"Exit\" did not end the program";
    EXPECT_EQ(torvik->Stop(), 0);
    EXPECT_TRUE(std::filesystem::exists(macroList)) << "the macros are saved at exit";
}

TEST_F(TorvikGui, DraggingTheHeaderMovesTheWindowButADragFromATabDoesNot) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    const WindowGeometry start = window;
    // No window manager here: the program moves itself, following the pointer.
    x->Drag(OnScreen(window, kSensorTab).CentreX(), OnScreen(window, kSensorTab).CentreY(),
            OnScreen(window, kSensorTab).CentreX() + 90,
            OnScreen(window, kSensorTab).CentreY() + 70);
    constexpr Rect kHeader{300, 40, 200, 60};
    const Rect header = OnScreen(window, kHeader);
    x->Drag(header.CentreX(), header.CentreY(), header.CentreX() - 40, header.CentreY() + 25);
    // Had the drag from the tab moved the window, it would end 90, 70 further.
    std::optional<WindowGeometry> moved;
    EXPECT_TRUE(WaitUntil(
        [&] {
            moved = x->Geometry(window.id);
            return moved && moved->x == start.x - 40 && moved->y == start.y + 25;
        },
        5s))
        << "the window is at " << (moved ? moved->x : -1) << ", " << (moved ? moved->y : -1)
        << ", it was at " << start.x << ", " << start.y;
    ASSERT_TRUE(moved.has_value());
    window = *moved;
    SaveScreenshot();

    // The tabs still switch pages where the window now is.
    const QImage before = Screen();
    ClickInWindow(kMacroTab);
    constexpr Rect kPages{kPageArea.x(), kPageArea.y(), kPageArea.width(), kPageArea.height()};
    EXPECT_FALSE(WaitForChange(before, OnScreen(window, kPages), 5s).isNull())
        << "a click on the macro tab did not show the macro page";
}

TEST_F(TorvikGui, WithoutATrayLeavingTheWindowEndsTheProgramWithTheMacrosSaved) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartTorvik());
    ASSERT_FALSE(std::filesystem::exists(macroList)) << "nothing saved the macros yet";
    ClickInWindow(kCancelButtonRect);
    ASSERT_TRUE(WaitUntil([&] { return !torvik->Running(); }, 10s))
        << "Cancel without a tray left the program running with no way back";
    EXPECT_EQ(torvik->Stop(), 0);
    EXPECT_TRUE(std::filesystem::exists(macroList)) << "the macros are saved at the end";
}

} // namespace
