#pragma once

#include <string>
#include <sys/types.h>

namespace torvik::test {

// An Xvfb server of its own for one test. Xvfb picks a free display number itself
// (-displayfd), so tests running side by side never race for one, and it reports the number only
// once it accepts clients, so no polling is needed.
class VirtualDisplay {
public:
    static constexpr const char* kServer = "/usr/bin/Xvfb";
    static bool Available();

    // Starts the server with one screen of this size; Name() stays empty when it did not start.
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", the value for DISPLAY.
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace torvik::test
