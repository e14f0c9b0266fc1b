/*
 * Brings up a private GNOME Shell for each test, then runs the program in it and drives its
 * window. SetUp() must have created the shell before the other methods dereference it.
 * StartPolled() comes before clicks, which rely on the window's position.
 */
#include "TorvikOnGnome.h"

#include "../NeedInstalled.h"
#include "../Watching.h"

namespace torvik::test {

using namespace std::chrono_literals;

void TorvikOnGnome::SetUp() {
    ASSERT_NO_FATAL_FAILURE(
        NeedInstalled(GnomeSession::Available(), GnomeSession::kNeeds, "TORVIK_REQUIRE_GNOME"));
    // A skip inside NeedInstalled() only leaves that function and is no fatal failure, so SetUp()
    // has to stop here itself.
    if (IsSkipped()) {
        return;
    }
    gnome = std::make_unique<GnomeSession>(
        folder.str(), kScreenWidth, kScreenHeight,
        std::vector<std::string>{
            "PATH=/usr/bin:/bin", "LANG=C.UTF-8", std::string("QT_QPA_PLATFORM=") + GetParam().qpa,
            "TORVIK_DEVICE=sim:" + socket, "TORVIK_FIRST_PAINT_FILE=" + firstPaint},
        Extensions());
    ASSERT_TRUE(gnome->Running()) << "GNOME Shell did not start:\n" << gnome->Log();
}

void TorvikOnGnome::StartPolled() {
    ASSERT_NO_FATAL_FAILURE(StartProgram(*gnome, {}));
    EXPECT_EQ(window.x11, GetParam().xwayland);
    // A first line in the trace proves that the program has reached the simulator.
    ASSERT_TRUE(WaitUntil([&] { return !ReadLines(trace).empty(); }, kPollWait))
        << "the window never talked to the mouse";
}

QImage TorvikOnGnome::Screen() const {
    return ScreenOf(*gnome);
}

void TorvikOnGnome::SaveScreenshot() const {
    SaveScreenshotOf(*gnome, {});
}

void TorvikOnGnome::ClickInWindow(const QRect& control) const {
    const QPoint centre = OnScreen(control).center();
    const ProcessResult click = gnome->Click(centre.x(), centre.y());
    ASSERT_EQ(click.exitCode, 0) << "the remote desktop failed: " << click.err;
}

} // namespace torvik::test
