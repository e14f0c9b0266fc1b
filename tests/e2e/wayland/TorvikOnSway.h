#pragma once

// The real torvik on a headless sway of its own, natively or through Xwayland, talking to
// torvik-sim and clicked through a virtual pointer; what the Wayland tests share.
#include "../TorvikOnDesktop.h"
#include "../Watching.h"
#include "SwaySession.h"

#include <QImage>
#include <QRect>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvik::test {

// How long a menu, a dialog or a notice may take to show or to go.
inline constexpr std::chrono::milliseconds kShowWait{5000};
// The mouse page's function menus: their rows, and the one that opens the key capture.
inline constexpr int kFunctionMenuRows = 9;
inline constexpr int kSingleKeyRow = 6;
// The key capture's picture.
inline constexpr const char* kKeyCaptureSheet = "AssignKey_Normal.bmp";
// The caption of the program's message boxes.
inline constexpr const char* kNoticeTitle = "VELMOR";

class TorvikOnSway : public TorvikOnDesktop<SwaySession, SwayWindow> {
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

    // A picture of this size centred in the window, in window pixels.
    QRect CentredInWindow(QSize size) const;
    // Waits until the sheet's picture shows (all but hover and text changes) at that place of
    // the screen.
    bool WaitForPicture(const QImage& sheet, const QRect& place) const;
    // Waits until most of the sheet's picture is gone from there.
    bool WaitUntilPictureGone(const QImage& sheet, const QRect& place,
                              std::chrono::milliseconds timeout = kShowWait) const;

    // The menus on the screen once `found` accepts them; none when it never did in time.
    std::vector<QRect> WaitForMenus(const std::function<bool(const std::vector<QRect>&)>& found,
                                    std::chrono::milliseconds timeout = kShowWait) const;
    bool WaitUntilNoMenu() const;
    // Clicks a function button of the mouse page (window pixels) and returns its menu, which must
    // open right under it. sway at times gives no button to a window the pointer has just entered
    // (its log shows the entry and no press), under load: the first press into the window, at
    // the start or after a click elsewhere, is repeated when no menu came; any other must open it
    // at once.
    std::optional<QRect> OpenFunctionMenu(const QRect& button);
    // Clicks a control (window pixels) and returns the menus on the screen once `accepts` takes
    // them; none when it never did. The first press is repeated as OpenFunctionMenu says.
    std::vector<QRect> OpenMenu(const QRect& control,
                                const std::function<bool(const std::vector<QRect>&)>& accepts);
    // The middle of a menu's row (a third in from its left, clear of a sub-menu's arrow).
    static QPoint RowCentre(const QRect& menu, int row, int rowCount);

    // Whether the message box that tells which keys a capture hears shows, as a window of its own.
    bool NoticeShows() const;
    // Closes it as its window's close button would.
    void CloseNotice() const;

    std::unique_ptr<SwaySession> sway;

private:
    // Whether the last click went into the window.
    mutable bool pressedBefore_ = false;
};

} // namespace torvik::test
