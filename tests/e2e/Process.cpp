/*
 * Starts child programs for the tests, either to their end with their output captured or in the
 * background until stopped. Both ways fork and let Exec set up the child, so a program that cannot
 * be executed shows as exit code 127. A background child is reaped once: whichever of Running()
 * and Stop() collects it sets pid_ to -1, and later calls answer from exitCode_. Deadlines use the
 * steady clock, so a change of the system time does not move them.
 */
#include "Process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace torvik::test {

namespace {

using Clock = std::chrono::steady_clock;

// In the child: standard input from /dev/null, output to the given descriptors, then exec.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& args, int out,
                       int err) {
    // dup2 clears close-on-exec on the copies, so descriptors 0 to 2 survive the exec while a
    // caller's O_CLOEXEC originals close.
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, 0);
    ::dup2(out < 0 ? devNull : out, 1);
    ::dup2(err < 0 ? devNull : err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // execv needs the null at the end and returns only on failure; _exit then ends the child
    // without running the test process's exit handlers.
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// Death by a signal gives -1, which no normal exit can produce.
int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::seconds timeout) {
    int outPipe[2], errPipe[2];
    // Without O_CLOEXEC a child started meanwhile by another thread would inherit the write ends
    // and hold back the end of file.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        return {};
    }
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        Exec(program, args, outPipe[1], errPipe[1]);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProcessResult result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // Pipes not yet at end of file, which comes only when no write end is left; hence the parent
    // closed its own copies.
    int open = 2;
    while (open > 0) {
        // Recomputed on every pass, so the timeout bounds the whole run: after 29 of 30 s, poll
        // waits at most 1 s more.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(start + timeout - Clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) != 0) {
                char buffer[4096];
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                } else {
                    ::close(fds[i].fd);
                    // poll skips negative descriptors, so the other pipe keeps its index.
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            ::close(fd.fd);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = result.timedOut ? -1 : ExitCode(status);
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return result;
}

std::vector<std::string> OnlyEnvironment(const std::vector<std::string>& environment,
                                         const std::string& program,
                                         const std::vector<std::string>& args) {
    std::vector<std::string> all{"-i"};
    all.insert(all.end(), environment.begin(), environment.end());
    all.push_back(program);
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

BackgroundProcess::BackgroundProcess(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::string& errorFile) {
    pid_ = ::fork();
    if (pid_ == 0) {
        // A failed open gives -1, which Exec turns into /dev/null.
        const int err =
            errorFile.empty() ? 2 : ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Exec(program, args, -1, err);
    }
}

BackgroundProcess::~BackgroundProcess() {
    Stop();
}

bool BackgroundProcess::Running() {
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exitCode_ = ExitCode(status);
    }
    return pid_ > 0;
}

int BackgroundProcess::Stop(int signal, std::chrono::milliseconds grace) {
    if (!Running()) {
        return exitCode_;
    }
    ::kill(pid_, signal);
    int status = 0;
    const auto end = Clock::now() + grace;
    // Checks at least once, even with a grace time of zero.
    do {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            exitCode_ = ExitCode(status);
            return exitCode_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < end);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
}

bool WaitForPath(const std::string& path, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    // Looks before checking the time, so a path already there succeeds with any timeout.
    while (!std::filesystem::exists(path)) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace torvik::test
