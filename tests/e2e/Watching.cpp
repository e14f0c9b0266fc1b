/*
 * Polling helpers for tests that wait on another process and read the text files it writes.
 * WaitForLine and Tail both number lines from 0 through ReadLines, so an index from one can be
 * passed to the other.
 */
#include "Watching.h"

#include <algorithm>
#include <fstream>
#include <thread>

namespace torvik::test {

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of zero.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    // A file that cannot be opened gives no lines, so a caller may start waiting before the file
    // exists.
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int WaitForLine(const std::string& path, std::size_t from, std::vector<std::string> parts,
                std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        // The whole file is read again on each round, at least once, and an unfinished last line
        // can match too.
        const std::vector<std::string> lines = ReadLines(path);
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (std::all_of(parts.begin(), parts.end(),
                            [&](const std::string& part) { return Contains(lines[i], part); })) {
                return static_cast<int>(i);
            }
        }
        std::this_thread::sleep_for(kPollStep);
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

std::string Tail(const std::string& path, std::size_t from) {
    std::string text;
    const std::vector<std::string> lines = ReadLines(path);
    for (std::size_t i = from; i < lines.size(); ++i) {
        text += lines[i] + "\n";
    }
    return text;
}

std::vector<std::string> QtWarnings(const std::string& errorFile) {
    std::vector<std::string> warnings;
    for (const std::string& line : ReadLines(errorFile)) {
        if (line.starts_with("QObject::") || line.starts_with("qt.")) {
            warnings.push_back(line);
        }
    }
    return warnings;
}

// Carries the age over: a stamp 200 ms old becomes the steady time 200 ms ago. A change of the
// system clock in between shifts the result.
std::chrono::steady_clock::time_point SteadyTimeOf(std::chrono::system_clock::time_point stamped) {
    return std::chrono::steady_clock::now() -
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::system_clock::now() - stamped);
}

} // namespace torvik::test
