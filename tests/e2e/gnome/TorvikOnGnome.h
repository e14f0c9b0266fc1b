#pragma once

// The real torvik on a headless GNOME Shell of its own, natively or through Xwayland, talking to
// torvik-sim and clicked through mutter's remote desktop; what the GNOME tests share.
#include "../Platforms.h"
#include "GnomeSession.h"
#include "TestFiles.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace torvik::test {

class TorvikOnGnome : public testing::TestWithParam<Platform> {
protected:
    void SetUp() override;
    // The extension folders (each named by its uuid) the user has installed and enabled when the
    // shell starts.
    virtual std::vector<std::string> Extensions() const { return {}; }

    // The simulator, then the program once it painted, mapped and talked to the mouse; `window`
    // is where its window stands then.
    void StartPolled();

    // The screen now; a null image when the shell took none.
    QImage Screen() const;
    // The screen now, saved under the test's name for review.
    void SaveScreenshot() const;
    // Clicks the centre of a control of the window (window pixels).
    void ClickInWindow(const QRect& control) const;
    // A rectangle of the window (window pixels) on the screen.
    QRect OnScreen(const QRect& inWindow) const;

    TempFolder folder;
    const std::string socket = folder / "sim.sock";
    const std::string trace = folder / "trace.txt";
    const std::string firstPaint = folder / "first-paint";
    const std::string torvikErrors = folder / "torvik-stderr.txt";
    std::unique_ptr<GnomeSession> gnome;
    std::unique_ptr<BackgroundProcess> sim;
    std::unique_ptr<BackgroundProcess> torvik;
    GnomeWindow window;
};

} // namespace torvik::test
