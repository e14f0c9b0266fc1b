/*
 * Writes one monotonic clock reading per process to a file chosen through the environment.
 */
#include "app/StartupProbe.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace torvik {

void ReportFirstPaint() {
    static bool reported = false;
    if (reported) {
        return;
    }
    // Set before the environment is read, so a call that finds no file named also uses up the one
    // report.
    reported = true;
    const char* path = std::getenv("TORVIK_FIRST_PAINT_FILE");
    if (path == nullptr || *path == '\0') {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (std::FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        std::fclose(file);
    }
}

} // namespace torvik
