#pragma once

// Where one test's torvik and torvik-sim keep what the test reads back: a fresh folder of its own.
#include "TestFiles.h"

#include <string>

namespace torvik::test {

struct TorvikFiles {
    TempFolder folder;
    const std::string socket = folder / "sim.sock";
    const std::string trace = folder / "trace.txt";
    const std::string pointerRecord = folder / "pointer-settings.txt";
    const std::string firstPaint = folder / "first-paint";
    const std::string torvikErrors = folder / "torvik-stderr.txt";
};

} // namespace torvik::test
