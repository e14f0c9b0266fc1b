/*
 * Runs a page's entry check from a timer whose events the page must pass to OnTimer.
 */
#include "pages/EntryCheck.h"

namespace torvik {

EntryCheck::EntryCheck(QWidget& page, std::chrono::milliseconds period, std::function<void()> check)
    : page_(page), period_(period), check_(std::move(check)) {}

void EntryCheck::Start() {
    // Restarting an active timer would push its next tick back on every call.
    if (!timer_.isActive()) {
        timer_.start(static_cast<int>(period_.count()), &page_);
    }
}

bool EntryCheck::OnTimer(const QTimerEvent& event) {
    if (event.timerId() != timer_.timerId()) {
        return false;
    }
    check_();
    if (!page_.isVisible()) {
        timer_.stop();
    }
    return true;
}

} // namespace torvik
