#include "TorvikOnGnome.h"

#include "../NeedInstalled.h"
#include "../ReviewScreenshots.h"
#include "../Watching.h"

#include <fstream>
#include <optional>

namespace torvik::test {

using namespace std::chrono_literals;

void TorvikOnGnome::SetUp() {
    ASSERT_NO_FATAL_FAILURE(
        NeedInstalled(GnomeSession::Available(), GnomeSession::kNeeds, "TORVIK_REQUIRE_GNOME"));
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
    sim = gnome->Start(TORVIK_SIM,
                       {"--socket", socket, "--trace", trace, "--state", folder / "state.bin"});
    ASSERT_TRUE(WaitForPath(socket)) << "torvik-sim did not start";
    torvik = gnome->Start(TORVIK, {}, torvikErrors);
    ASSERT_TRUE(WaitForPath(firstPaint, 15s)) << "no first paint:\n" << Tail(torvikErrors, 0);
    // A native window is known by its app id, an X11 one by its title.
    const std::optional<GnomeWindow> shown =
        gnome->WaitForWindow(GetParam().xwayland ? kTitle : kAppId, 5s);
    ASSERT_TRUE(shown.has_value()) << "the window did not map";
    window = *shown;
    EXPECT_EQ(window.x11, GetParam().xwayland);
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
    ASSERT_TRUE(WaitUntil([&] { return !ReadLines(trace).empty(); }, kPollWait))
        << "the window never talked to the mouse";
}

QImage TorvikOnGnome::Screen() const {
    return QImage::fromData(QByteArray::fromStdString(gnome->Screenshot()), "PNG");
}

void TorvikOnGnome::SaveScreenshot() const {
    const std::string png = gnome->Screenshot();
    EXPECT_FALSE(png.empty()) << "the shell took no picture";
    std::ofstream(ReviewScreenshotPath(), std::ios::binary) << png;
}

void TorvikOnGnome::ClickInWindow(const QRect& control) const {
    const QPoint centre = OnScreen(control).center();
    const ProcessResult click = gnome->Click(centre.x(), centre.y());
    ASSERT_EQ(click.exitCode, 0) << "the remote desktop failed: " << click.err;
}

QRect TorvikOnGnome::OnScreen(const QRect& inWindow) const {
    return inWindow.translated(window.x, window.y);
}

} // namespace torvik::test
