#pragma once

// The real torvik on a headless GNOME Shell of its own, natively or through Xwayland, talking to
// torvik-sim and clicked through mutter's remote desktop; what the GNOME tests share.
#include "../TorvikOnDesktop.h"
#include "GnomeSession.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace torvik::test {

class TorvikOnGnome : public TorvikOnDesktop<GnomeSession, GnomeWindow> {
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

    std::unique_ptr<GnomeSession> gnome;
};

} // namespace torvik::test
