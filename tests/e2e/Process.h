#pragma once

#include <chrono>
#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

namespace torvik::test {

struct ProcessResult {
    int exitCode = -1; // -1 when it was killed or did not start
    bool timedOut = false;
    std::string out;
    std::string err;
    std::chrono::milliseconds elapsed{0};
};

// Runs a program with arguments (no shell), standard input closed, and collects its output. A
// program still running after the timeout is killed, so a hang fails the test instead of
// blocking it.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::seconds timeout = std::chrono::seconds(30));

// env's arguments that run a program with nothing of the caller's environment but `environment`
// (NAME=VALUE entries): env -i. env replaces itself with the program, so the process stopped
// later is the program.
std::vector<std::string> OnlyEnvironment(const std::vector<std::string>& environment,
                                         const std::string& program,
                                         const std::vector<std::string>& args);

// A program left running in the background (a simulator); stopped with SIGTERM when destroyed.
class BackgroundProcess {
public:
    // Its standard error goes to errorFile when one is given, else to the test's.
    BackgroundProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::string& errorFile = {});
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool Running();
    // The signal (SIGTERM unless told), then the exit code once it ended; -1 when it had to be
    // killed because it had not ended within the grace time.
    int Stop(int signal = SIGTERM, std::chrono::milliseconds grace = std::chrono::seconds(1));

private:
    pid_t pid_ = -1;
    int exitCode_ = -1; // once it has ended
};

// Waits until path exists; false after the timeout.
bool WaitForPath(const std::string& path,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5));

} // namespace torvik::test
