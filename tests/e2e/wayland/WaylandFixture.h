#pragma once

// The real torvik on a headless sway of its own, natively or through Xwayland, talking to
// torvik-sim and clicked through a virtual pointer. Screenshots are saved in
// <build>/e2e-screenshots/<test>.png for review.

#include "../Watching.h"
#include "SwaySession.h"
#include "TestFiles.h"

#include <QImage>
#include <QRect>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace torvik::test {

inline constexpr int kWaylandScreenWidth = 1280;
inline constexpr int kWaylandScreenHeight = 800;
inline constexpr const char* kAppId = "io.github.torvik.Config";
inline constexpr const char* kTitle = "TORVIK Software";

struct Platform {
    const char* qpa; // QT_QPA_PLATFORM
    bool xwayland;
};

inline void PrintTo(const Platform& platform, std::ostream* out) {
    *out << platform.qpa;
}

// The platforms every Wayland test runs on, named for the test names.
inline const auto kWaylandPlatforms =
    testing::Values(Platform{"wayland", false}, Platform{"xcb", true});
inline std::string PlatformName(const testing::TestParamInfo<Platform>& info) {
    return info.param.xwayland ? "Xwayland" : "Native";
}

class TorvikWayland : public testing::TestWithParam<Platform> {
protected:
    void SetUp() override;

    // The simulator, then the program once it painted, mapped and polled the mouse.
    void StartPolled();
    // The screen now; a null image when grim took none.
    QImage Screen();
    // The screen now, saved under the test's name (and suffix) for review.
    void SaveScreenshot(const std::string& suffix = {});
    // Clicks the centre of a control of the window (window pixels).
    void ClickInWindow(const QRect& control);
    // Moves the pointer onto a point of the screen as a mouse would, with a last small motion.
    void HoverAt(QPoint point);
    // Moves there, then clicks.
    void ClickAt(QPoint point);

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

} // namespace torvik::test
