#pragma once

// What the tests of the real torvik on a compositor of their own share, whichever it is: the
// simulator and the program started in its session, their files, and where the window stands.
#include "Platforms.h"
#include "Process.h"
#include "ReviewScreenshots.h"
#include "TestFiles.h"
#include "TorvikFiles.h"
#include "Watching.h"

#include <QImage>
#include <QRect>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvik::test {

// Session: SwaySession or GnomeSession; Window: what its WaitForWindow() gives.
template <typename Session, typename Window>
class TorvikOnDesktop : public testing::TestWithParam<Platform>, protected TorvikFiles {
protected:
    // The program and the simulator end before the desktop they run on.
    void TearDown() override {
        torvik.reset();
        sim.reset();
    }

    // The simulator (with these options), then the program in the session once it painted and
    // its window mapped; `window` is where it stands then.
    void StartProgram(const Session& session, const std::vector<std::string>& simOptions) {
        std::vector<std::string> simArgs{"--socket", socket,    "--trace",
                                         trace,      "--state", folder / "state.bin"};
        simArgs.insert(simArgs.end(), simOptions.begin(), simOptions.end());
        sim = session.Start(TORVIK_SIM, simArgs);
        ASSERT_TRUE(WaitForPath(socket)) << "torvik-sim did not start";
        torvik = session.Start(TORVIK, {}, torvikErrors);
        ASSERT_TRUE(WaitForPath(firstPaint, std::chrono::seconds(15))) << "no first paint:\n"
                                                                       << Tail(torvikErrors, 0);
        // A native window is known by its app id, an X11 one by its title.
        const std::optional<Window> shown =
            session.WaitForWindow(GetParam().xwayland ? kTitle : kAppId, std::chrono::seconds(5));
        ASSERT_TRUE(shown.has_value()) << "the window did not map";
        window = *shown;
        EXPECT_EQ(window.width, 800);
        EXPECT_EQ(window.height, 600);
    }

    // The session's screen now; a null image when it took none.
    static QImage ScreenOf(const Session& session) {
        return QImage::fromData(QByteArray::fromStdString(session.Screenshot()), "PNG");
    }
    // The session's screen now, saved under the test's name (and `suffix`) for review.
    static void SaveScreenshotOf(const Session& session, const std::string& suffix) {
        const std::string png = session.Screenshot();
        EXPECT_FALSE(png.empty()) << "the compositor took no picture";
        std::ofstream(ReviewScreenshotPath(suffix), std::ios::binary) << png;
    }
    // A rectangle of the window (window pixels) on the screen.
    QRect OnScreen(const QRect& inWindow) const { return inWindow.translated(window.x, window.y); }

    std::unique_ptr<BackgroundProcess> sim;
    std::unique_ptr<BackgroundProcess> torvik;
    Window window;
};

} // namespace torvik::test
