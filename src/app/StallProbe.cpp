#include "app/StallProbe.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace torvik {

namespace {

constexpr std::chrono::milliseconds kTick{5};
// Four missed ticks: a loaded machine's scheduling noise stays below it, a stall a user notices
// (50 ms and more) does not.
constexpr double kStallMs = 20;

// The clock bench/ui-stall stamps its phases with.
double MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

void StartStallProbe() {
    const char* path = std::getenv("TORVIK_UI_STALL_FILE");
    if (path == nullptr || *path == '\0') {
        return;
    }
    const std::shared_ptr<std::FILE> file(std::fopen(path, "a"), [](std::FILE* opened) {
        if (opened != nullptr) {
            std::fclose(opened);
        }
    });
    if (!file) {
        std::perror(path);
        return;
    }
    // Owned by the application, so it ticks until the program ends; everything before the event
    // loop first runs counts as the first stall.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(kTick);
    QObject::connect(timer, &QTimer::timeout, timer, [file, last = MonotonicMs()]() mutable {
        const double now = MonotonicMs();
        if (now - last > kStallMs) {
            std::fprintf(file.get(), "%.1f %.1f\n", now, now - last);
            std::fflush(file.get());
        }
        last = now;
    });
    timer->start();
}

} // namespace torvik
