// torvik-timed-exec STAMP PROGRAM [ARGS...]: writes the monotonic clock ("<sec>.<nsec>") into
// STAMP, then replaces itself with PROGRAM. bench/gui-startup times a start from this stamp to
// the first-paint stamp the program writes, with the same clock and nothing in between.
#include <cstdio>
#include <ctime>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: torvik-timed-exec STAMP PROGRAM [ARGS...]\n");
        return 2;
    }
    std::FILE* stamp = std::fopen(argv[1], "w");
    if (stamp == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stamp, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fclose(stamp);
    execv(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
