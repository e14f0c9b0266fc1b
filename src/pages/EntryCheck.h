#pragma once

#include <QBasicTimer>
#include <QTimerEvent>
#include <QWidget>
#include <chrono>
#include <functional>

namespace torvik {

// The periodic check a page runs over its entries (cutting what may not stay, passing a typed
// value on). It runs while the page is shown. Hidden, an entry changes only by a load, so a change
// then starts it for one tick, after which it rests: a later store finds what an always-running
// check would have left, and a hidden page costs nothing.
class EntryCheck {
public:
    EntryCheck(QWidget& page, std::chrono::milliseconds period, std::function<void()> check);

    // The page was shown, or an entry changed.
    void Start();
    bool Running() const { return timer_.isActive(); }
    // Runs the check when the event is its tick; false for another timer's.
    bool OnTimer(const QTimerEvent& event);

private:
    QWidget& page_;
    std::chrono::milliseconds period_;
    std::function<void()> check_;
    QBasicTimer timer_;
};

} // namespace torvik
