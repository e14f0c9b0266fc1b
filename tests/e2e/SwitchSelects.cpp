/*
 * Finds slot selects in the simulator's trace and checks when they came. ExpectSelectAfter waits
 * for the line SelectOf builds, while SelectsFrom collects the selects already traced and waits
 * for nothing.
 */
#include "SwitchSelects.h"

#include "Watching.h"
#include "switching/ProfileSwitcher.h"

#include <gtest/gtest.h>

namespace torvik::test {

std::string SelectOf(int slot) {
    return " set 0x60 cmd=0x04 sub=0x00 slot=" + std::to_string(slot);
}

std::size_t ExpectSelectAfter(TraceClock& clock, int slot, std::size_t from,
                              TraceClock::TimePoint activated) {
    const int select = clock.WaitForLine(from, {SelectOf(slot)}, kSelectWait);
    if (select < 0) {
        std::string lines;
        for (std::size_t i = from; i < clock.LineCount(); ++i) {
            lines += clock.Line(i) + "\n";
        }
        ADD_FAILURE() << "no select of slot " << slot << ":\n" << lines;
        return from;
    }
    const auto latency = clock.TimeOf(select) - activated;
    EXPECT_LE(latency, kSwitchLatency)
        << std::chrono::duration_cast<std::chrono::milliseconds>(latency).count() << " ms";
    EXPECT_GE(latency, kSwitchSettleTime) << "selected before the settle time";
    // One past the select, so a caller that passes this on as its next start cannot match the same
    // line twice.
    return static_cast<std::size_t>(select) + 1;
}

std::vector<std::string> SelectsFrom(const TraceClock& clock, std::size_t from) {
    std::vector<std::string> selects;
    for (std::size_t i = from; i < clock.LineCount(); ++i) {
        // Stops before sub and slot, unlike SelectOf, so a select of any slot counts.
        if (Contains(clock.Line(i), " set 0x60 cmd=0x04 ")) {
            selects.push_back(clock.Line(i));
        }
    }
    return selects;
}

} // namespace torvik::test
