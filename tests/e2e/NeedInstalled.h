#pragma once

// What a test needs from the machine: scripts/test installs it all, so there a missing piece is
// a failure, never a skip.
#include <QtGlobal>
#include <gtest/gtest.h>
#include <string>

namespace torvik::test {

// Fails (when the variable `requiredBy` is set) or skips the test when `installed` is false; the
// caller returns when IsSkipped().
inline void NeedInstalled(bool installed, const std::string& what, const char* requiredBy) {
    if (installed) {
        return;
    }
    if (qEnvironmentVariableIsSet(requiredBy)) {
        FAIL() << what << " is not installed";
    }
    GTEST_SKIP() << what << " is not installed";
}

} // namespace torvik::test
