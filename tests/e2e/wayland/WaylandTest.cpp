// The real torvik on a headless sway of its own, natively and through Xwayland, talking to
// torvik-sim and clicked through a virtual pointer. Each test leaves a screenshot in
// <build>/e2e-screenshots/<test>.png for review.
#include "../Watching.h"
#include "SwaySession.h"
#include "TestFiles.h"
#include "app/MainWindowLayout.h"

#include <QImage>
#include <QtGlobal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace torvik;
using namespace torvik::test;
using namespace std::chrono_literals;

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
constexpr const char* kAppId = "io.github.torvik.Config";
constexpr const char* kTitle = "TORVIK Software";
// The poll runs every 2 s; an Apply writes ten pages and waits 1.5 s for the select.
constexpr auto kPollWait = 3500ms;
constexpr auto kApplyWait = 10s;

struct Platform {
    const char* qpa; // QT_QPA_PLATFORM
    bool xwayland;
};

void PrintTo(const Platform& platform, std::ostream* out) {
    *out << platform.qpa;
}

class TorvikWayland : public testing::TestWithParam<Platform> {
protected:
    void SetUp() override {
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

    // The simulator, then the program once it painted, mapped and polled the mouse.
    void StartPolled() {
        sim = sway->Start(TORVIK_SIM,
                          {"--socket", socket, "--trace", trace, "--state", folder / "state.bin"});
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

    // The screen now; a null image when grim took none.
    QImage Screen() {
        return QImage::fromData(QByteArray::fromStdString(sway->Screenshot()), "PNG");
    }

    // The screen now, saved under the test's name for review.
    void SaveScreenshot() {
        const std::string png = sway->Screenshot();
        EXPECT_FALSE(png.empty()) << "grim took no picture";
        std::filesystem::create_directories(TORVIK_E2E_SCREENSHOTS);
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        std::ofstream(std::string(TORVIK_E2E_SCREENSHOTS) + "/" + name + ".png", std::ios::binary)
            << png;
    }

    void ClickInWindow(const QRect& control) {
        const ProcessResult click =
            sway->Click(window.x + control.center().x(), window.y + control.center().y());
        ASSERT_EQ(click.exitCode, 0) << "the virtual pointer failed: " << click.err;
    }

    TempFolder folder;
    const std::string socket = folder / "sim.sock";
    const std::string trace = folder / "trace.txt";
    const std::string pointerRecord = folder / "pointer-settings.txt";
    const std::string firstPaint = folder / "first-paint";
    const std::string torvikErrors = folder / "torvik-stderr.txt";
    std::unique_ptr<SwaySession> sway;
    std::unique_ptr<BackgroundProcess> sim;
    std::unique_ptr<BackgroundProcess> torvik;
    SwayWindow window;
};

TEST_P(TorvikWayland, StartsCleanlyShowsItsWindowAndAppliesToTheMouse) {
    ASSERT_NO_FATAL_FAILURE(StartPolled());
    EXPECT_TRUE(window.focused) << "a new window takes the focus";
    EXPECT_TRUE(QtWarnings(torvikErrors).empty()) << Tail(torvikErrors, 0);

    // The skin is painted once the window is not one flat colour; the compositor may show the
    // first frame a little after the program drew it.
    const auto painted = [&](const QImage& screen) {
        return screen.size() == QSize(kScreenWidth, kScreenHeight) &&
               screen.pixel(window.x + 5, window.y + window.height / 2) !=
                   screen.pixel(window.x + kApplyButton.rect.center().x(),
                                window.y + kApplyButton.rect.center().y());
    };
    EXPECT_TRUE(WaitUntil([&] { return painted(Screen()); }, 5s)) << "the window stays blank";
    SaveScreenshot();

    const std::size_t before = ReadLines(trace).size();
    ClickInWindow(kApplyButton.rect);
    EXPECT_GE(WaitForLine(trace, before, {" get 0x60 cmd=0x04 ", "status=1"}, kApplyWait), 0)
        << "no answered select in the trace:\n"
        << Tail(trace, before);
}

INSTANTIATE_TEST_SUITE_P(Platforms, TorvikWayland,
                         testing::Values(Platform{"wayland", false}, Platform{"xcb", true}),
                         [](const testing::TestParamInfo<Platform>& info) {
                             return info.param.xwayland ? "Xwayland" : "Native";
                         });

} // namespace
