/*
 * Spawns an X server with its standard streams on /dev/null and learns from a pipe which display
 * number it took. The constructor blocks until the number's newline, the end of the pipe or a
 * timeout, and builds the name from the digits. The destructor terminates the server and reaps it,
 * even when no number came.
 */
#include "VirtualDisplay.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace torvik::test {

namespace {

constexpr int kDisplayFd = 3; // where the server writes its display number
constexpr int kStartTimeoutMs = 10000;

} // namespace

bool VirtualDisplay::Available() {
    return ::access(kServer, X_OK) == 0;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, pipe[1], kDisplayFd); // dup2 clears CLOEXEC
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(kDisplayFd);
    // -noreset: the server keeps its state when the last client leaves between two steps.
    std::vector<const char*> argv{kServer,        "-displayfd", fd.c_str(), "-screen",  "0",
                                  screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    const int spawned = posix_spawn(&pid_, kServer, &actions, nullptr,
                                    const_cast<char* const*>(argv.data()), environ);
    // The parent's write end has to be closed as well, or a server that dies early would give no
    // end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        // A failed posix_spawn leaves the pid unspecified; -1 keeps the destructor from signalling
        // it.
        pid_ = -1;
        ::close(pipe[0]);
        return;
    }
    std::string number;
    pollfd wait{pipe[0], POLLIN, 0};
    // The timeout holds for each byte. Reading '9', '9', '\n' gives ":99".
    while (::poll(&wait, 1, kStartTimeoutMs) > 0) {
        char c = 0;
        if (::read(pipe[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(pipe[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace torvik::test
