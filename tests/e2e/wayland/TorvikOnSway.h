#pragma once

// The real torvik on a headless sway of its own, natively or through Xwayland, talking to
// torvik-sim and clicked through a virtual pointer; what the Wayland tests share.
#include "../Watching.h"
#include "SwaySession.h"
#include "TestFiles.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace torvik::test {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 800;
inline constexpr const char* kAppId = "io.github.torvik.Config";
inline constexpr const char* kTitle = "TORVIK Software";
// The poll runs every 2 s.
inline constexpr std::chrono::milliseconds kPollWait{3500};

struct Platform {
    const char* qpa; // QT_QPA_PLATFORM
    bool xwayland;
};

inline void PrintTo(const Platform& platform, std::ostream* out) {
    *out << platform.qpa;
}

inline constexpr Platform kNative{"wayland", false};
inline constexpr Platform kXwayland{"xcb", true};

// Names the instances of a test suite run on both platforms.
std::string PlatformName(const testing::TestParamInfo<Platform>& info);

class TorvikOnSway : public testing::TestWithParam<Platform> {
protected:
    void SetUp() override;

    // The simulator (with these options), then the program once it painted, mapped and polled
    // the mouse; `window` is where its window stands then.
    void StartPolled(const std::vector<std::string>& simOptions = {});

    // The screen now; a null image when grim took none.
    QImage Screen() const;
    // The screen now, saved under the test's name (and `suffix`) for review.
    void SaveScreenshot(const std::string& suffix = {}) const;
    // Clicks the centre of a control of the window (window pixels).
    void ClickInWindow(const QRect& control) const;
    // Moves the pointer onto a point of the screen as a mouse would, with a last small motion.
    void HoverAt(QPoint point) const;
    // Moves there, then clicks.
    void ClickAt(QPoint point) const;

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
