#pragma once

#include <chrono>

namespace torvik::DeviceTiming {

using std::chrono::milliseconds;

// A failed transfer with a retryable error is tried this many more times, with this pause before
// each retry (two failures then a success: two pauses).
inline constexpr int kRetries = 3;
inline constexpr milliseconds kRetryPause{50};

// An answer with the busy status is polled this many more times; after the n-th poll that is
// still busy the pause is n x kBusyPollStep (0, 100, ..., 900 ms: 4.5 s at most).
inline constexpr int kBusyPolls = 10;
inline constexpr milliseconds kBusyPollStep{100};

// How long the mouse needs between a request and a valid answer.
inline constexpr milliseconds kDeviceInfoPause{50};
inline constexpr milliseconds kActiveProfilePause{10};
inline constexpr milliseconds kSelectProfilePause{1500};
inline constexpr milliseconds kSurfaceAnalysisPause{10};
inline constexpr milliseconds kImagePagePause{60}; // after each 1024-byte page

// How long a command waits for another program to finish its exchange with the mouse, and how
// often it looks. The longest exchange (a select) takes 1.5 s; a program that holds the mouse
// longer has hung, and the command fails rather than hang with it.
inline constexpr milliseconds kExchangeLockWait{5000};
inline constexpr milliseconds kExchangeLockPoll{10};
// How long a command waits for another program's surface analysis to be read: one of ten
// seconds, started just before, with room to spare. An analysis held longer (a user who leaves
// its result unconfirmed, a longer one asked for) fails the command instead.
inline constexpr milliseconds kAnalysisLockWait{15000};

// After a mouse is plugged in, before it is opened.
inline constexpr milliseconds kArrivalPause{900};
// The surface analysis runs this long between its start and the read of its result.
inline constexpr std::chrono::seconds kSurfaceAnalysisTime{10};

} // namespace torvik::DeviceTiming
