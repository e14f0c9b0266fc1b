/*
 * Uses the standard library's clocks: sleep_for may pause longer than asked, and steady_clock
 * keeps changes of the system time out of Now.
 */
#include "device/Clock.h"

#include <thread>

namespace torvik {

void SystemClock::Sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::chrono::milliseconds SystemClock::Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace torvik
