/*
 * Follows a growing trace file and places its time stamps on the steady clock. WaitForLine first
 * searches the lines already kept, then sleeps in poll and lets ReadNew fetch more. ReadNew
 * appends to lines_ and stamps_ together, so one index serves both, and it lowers offset_, which
 * TimeOf adds to a stamp.
 */
#include "TraceClock.h"

#include <algorithm>
#include <fstream>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace torvik::test {

TraceClock::TraceClock(std::string path) : path_(std::move(path)) {
    inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // Set before the first read, so a write that lands between the two still wakes a later poll.
    inotify_add_watch(inotify_, path_.c_str(), IN_MODIFY);
    ReadNew();
}

TraceClock::~TraceClock() {
    close(inotify_);
}

int TraceClock::WaitForLine(std::size_t from, const std::vector<std::string>& parts,
                            std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (std::size_t next = from;;) {
        for (; next < lines_.size(); ++next) {
            if (std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                    return lines_[next].find(part) != std::string::npos;
                })) {
                return static_cast<int>(next);
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return -1;
        }
        pollfd watch{inotify_, POLLIN, 0};
        if (poll(&watch, 1, static_cast<int>(left.count())) > 0) {
            // Drains the queued events, or the next poll would return at once; the descriptor does
            // not block, so the loop ends when the queue is empty.
            char events[4096];
            while (read(inotify_, events, sizeof events) > 0) {
            }
        }
        ReadNew();
    }
}

TraceClock::TimePoint TraceClock::TimeOf(std::size_t index) const {
    // The index must be below LineCount(). Later lines can still lower offset_, which moves the
    // result earlier.
    return TimePoint(stamps_[index] + offset_);
}

void TraceClock::ReadNew() {
    const auto seen = std::chrono::steady_clock::now().time_since_epoch();
    std::ifstream file(path_, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(readBytes_));
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    readBytes_ += text.size();
    partial_ += text;
    for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
        std::string line = partial_.substr(0, end);
        partial_.erase(0, end + 1);
        // "<milliseconds>.<microseconds> ..." since the simulator started.
        const std::size_t dot = line.find('.');
        // "12.345" gives 12 * 1000 + 345 = 12345 microseconds.
        const std::chrono::microseconds stamp(std::stoll(line.substr(0, dot)) * 1000 +
                                              std::stoll(line.substr(dot + 1, 3)));
        offset_ = std::min<std::chrono::steady_clock::duration>(offset_, seen - stamp);
        stamps_.push_back(stamp);
        lines_.push_back(std::move(line));
    }
}

} // namespace torvik::test
