#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace torviksim {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the simulator failed or could not be reached
inline constexpr int kExitUsage = 2;

// Wrong arguments: main prints the message with a hint at --help and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs the simulator in the foreground until SIGTERM or SIGINT.
int Serve(const std::vector<std::string>& args);
// Sends one control command to a running simulator and prints its reply.
int Ctl(const std::vector<std::string>& args);

} // namespace torviksim
