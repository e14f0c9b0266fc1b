#pragma once

// A torvik-sim trace read as it is written, its time stamps (since the simulator's start) put on
// this process's steady clock. The simulator flushes each line as it writes it and the file is
// watched with inotify, so a line waited for is seen within a fraction of a millisecond; the
// smallest gap between a line's stamp and its sighting is taken as the two clocks' offset.
#include <chrono>
#include <string>
#include <vector>

namespace torvik::test {

class TraceClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The file must exist (the simulator makes it when it starts).
    explicit TraceClock(std::string path);
    ~TraceClock();
    TraceClock(const TraceClock&) = delete;
    TraceClock& operator=(const TraceClock&) = delete;

    // The lines read so far.
    std::size_t LineCount() const { return lines_.size(); }
    const std::string& Line(std::size_t index) const { return lines_[index]; }
    // Waits until a line from index `from` on contains every part; its index, or -1 after the
    // timeout.
    int WaitForLine(std::size_t from, const std::vector<std::string>& parts,
                    std::chrono::milliseconds timeout);
    // When the simulator wrote the line, on the steady clock.
    TimePoint TimeOf(std::size_t index) const;

private:
    void ReadNew();

    std::string path_;
    int inotify_ = -1;
    std::size_t readBytes_ = 0;
    std::string partial_;
    std::vector<std::string> lines_;
    std::vector<std::chrono::microseconds> stamps_;
    std::chrono::steady_clock::duration offset_ = std::chrono::steady_clock::duration::max();
};

} // namespace torvik::test
