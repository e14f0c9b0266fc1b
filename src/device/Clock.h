#pragma once

#include <chrono>

namespace torvik {

// Every pause of the device protocol goes through a clock, so tests can check the pauses
// without waiting for them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
    // Time since an arbitrary start, for traces and timing.
    virtual std::chrono::milliseconds Now() const = 0;
};

// Real time: sleeps the calling thread.
class SystemClock : public Clock {
public:
    void Sleep(std::chrono::milliseconds duration) override;
    std::chrono::milliseconds Now() const override;
};

} // namespace torvik
