#pragma once

// Waiting for what a program leaves behind (a trace line, a condition) and reading it back.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvik::test {

// How often the waits below look again.
inline constexpr std::chrono::milliseconds kPollStep{50};

// Polls until done() says so; false when the timeout passed first.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
std::vector<std::string> ReadLines(const std::string& path);
bool Contains(const std::string& text, const std::string& part);
// Waits until a line from index `from` on contains every part; its index, or -1.
int WaitForLine(const std::string& path, std::size_t from, std::vector<std::string> parts,
                std::chrono::milliseconds timeout);
// The lines from index `from` on, for failure messages.
std::string Tail(const std::string& path, std::size_t from);

// Polls items() until one of them fits; that one, or nothing when the timeout passed first.
template <typename Item>
std::optional<Item> WaitForFirst(const std::function<std::vector<Item>()>& items,
                                 const std::function<bool(const Item&)>& fits,
                                 std::chrono::milliseconds timeout) {
    std::optional<Item> found;
    WaitUntil(
        [&] {
            for (const Item& item : items()) {
                if (fits(item)) {
                    found = item;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

// A moment another program stamped on the wall clock, on this process's steady clock.
std::chrono::steady_clock::time_point SteadyTimeOf(std::chrono::system_clock::time_point stamped);

// The lines of a program's standard error that are Qt's warnings ("QObject::connect: ...",
// "qt.qpa...: ..."): a clean start prints none.
std::vector<std::string> QtWarnings(const std::string& errorFile);

} // namespace torvik::test
