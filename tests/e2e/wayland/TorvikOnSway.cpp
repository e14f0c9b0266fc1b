#include "TorvikOnSway.h"

#include <QtGlobal>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace torvik::test {

using namespace std::chrono_literals;

std::string PlatformName(const testing::TestParamInfo<Platform>& info) {
    return info.param.xwayland ? "Xwayland" : "Native";
}

void TorvikOnSway::SetUp() {
    if (!SwaySession::Available()) {
        // scripts/test installs sway: there a missing one is a failure, never a skip.
        if (qEnvironmentVariableIsSet("TORVIK_REQUIRE_SWAY")) {
            FAIL() << "sway or grim is not installed";
        }
        GTEST_SKIP() << "sway or grim is not installed";
    }
    for (const char* name : {"home", "data", "config"}) {
        ::mkdir((folder / name).c_str(), 0700);
    }
    sway = std::make_unique<SwaySession>(
        folder.str(), kScreenWidth, kScreenHeight, GetParam().xwayland,
        std::vector<std::string>{
            "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + folder / "home",
            "XDG_DATA_HOME=" + folder / "data", "XDG_CONFIG_HOME=" + folder / "config",
            std::string("QT_QPA_PLATFORM=") + GetParam().qpa,
            // No session bus: no tray, as on a bare compositor.
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder / "no-bus",
            "TORVIK_DEVICE=sim:" + socket, "TORVIK_POINTER_SETTINGS=record:" + pointerRecord,
            "TORVIK_FIRST_PAINT_FILE=" + firstPaint});
    ASSERT_TRUE(sway->Running()) << "sway did not start:\n" << sway->Log();
}

void TorvikOnSway::StartPolled(const std::vector<std::string>& simOptions) {
    std::vector<std::string> simArgs{"--socket", socket,    "--trace",
                                     trace,      "--state", folder / "state.bin"};
    simArgs.insert(simArgs.end(), simOptions.begin(), simOptions.end());
    sim = sway->Start(TORVIK_SIM, simArgs);
    ASSERT_TRUE(WaitForPath(socket)) << "torvik-sim did not start";
    torvik = sway->Start(TORVIK, {}, torvikErrors);
    ASSERT_TRUE(WaitForPath(firstPaint, 15s)) << "no first paint:\n" << Tail(torvikErrors, 0);
    // A native window is known by its app id, an X11 one by its title.
    const std::optional<SwayWindow> shown =
        sway->WaitForWindow(GetParam().xwayland ? kTitle : kAppId, 5s);
    ASSERT_TRUE(shown.has_value()) << "the window did not map";
    window = *shown;
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
    ASSERT_TRUE(WaitUntil([&] { return !ReadLines(pointerRecord).empty(); }, kPollWait))
        << "the window never polled the mouse";
}

QImage TorvikOnSway::Screen() const {
    return QImage::fromData(QByteArray::fromStdString(sway->Screenshot()), "PNG");
}

void TorvikOnSway::SaveScreenshot(const std::string& suffix) const {
    const std::string png = sway->Screenshot();
    EXPECT_FALSE(png.empty()) << "grim took no picture";
    std::filesystem::create_directories(TORVIK_E2E_SCREENSHOTS);
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    std::ofstream(std::string(TORVIK_E2E_SCREENSHOTS) + "/" + name + suffix + ".png",
                  std::ios::binary)
        << png;
}

void TorvikOnSway::ClickInWindow(const QRect& control) const {
    ClickAt(QPoint(window.x + control.center().x(), window.y + control.center().y()));
}

void TorvikOnSway::HoverAt(QPoint point) const {
    // A jump onto a window tells it only that the pointer entered; a mouse then moves inside it,
    // and programs act on that motion (hover, and a press right after an entry can go unheard).
    for (const QPoint step : {point - QPoint(1, 0), point}) {
        const ProcessResult move = sway->MovePointer(step.x(), step.y());
        ASSERT_EQ(move.exitCode, 0) << "the virtual pointer failed: " << move.err;
    }
}

void TorvikOnSway::ClickAt(QPoint point) const {
    ASSERT_NO_FATAL_FAILURE(HoverAt(point));
    const ProcessResult click = sway->Click(point.x(), point.y());
    ASSERT_EQ(click.exitCode, 0) << "the virtual pointer failed: " << click.err;
}

} // namespace torvik::test
