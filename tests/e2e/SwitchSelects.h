#pragma once

// What automatic switching leaves in the simulator's trace: a select of a slot, soon after another
// window came to the front.
#include "TraceClock.h"

#include <chrono>
#include <string>
#include <vector>

namespace torvik::test {

// The two applications the compositors' switching tests bring to the front, and their rules'
// slots (profiles 4 and 2): a native window by its app id, an X11 window by its class.
inline constexpr const char* kGame = "org.example.Game";
inline constexpr const char* kEditor = "EditorX";
inline constexpr int kGameSlot = 3;
inline constexpr int kEditorSlot = 1;

// From the front window's change to the select at the mouse.
inline constexpr std::chrono::milliseconds kSwitchLatency{400};
// A select and its answer: the mouse takes 1.5 s over it.
inline constexpr std::chrono::seconds kSelectWait{5};

// The trace line of a select of `slot`.
std::string SelectOf(int slot);
// Waits from line `from` on for the select of `slot` after the front window changed at
// `activated`: it must reach the mouse within kSwitchLatency, and not before the settle time. The
// index after it; `from` when none came.
std::size_t ExpectSelectAfter(TraceClock& clock, int slot, std::size_t from,
                              TraceClock::TimePoint activated);
// The selects from line `from` on.
std::vector<std::string> SelectsFrom(const TraceClock& clock, std::size_t from);

} // namespace torvik::test
