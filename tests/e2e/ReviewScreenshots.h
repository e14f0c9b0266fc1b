#pragma once

// Where the GUI tests leave screenshots for review: <build>/e2e-screenshots/<test><suffix>.png.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace torvik::test {

inline std::string ReviewScreenshotPath(const std::string& suffix = {}) {
    std::filesystem::create_directories(TORVIK_E2E_SCREENSHOTS);
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return std::string(TORVIK_E2E_SCREENSHOTS) + "/" + name + suffix + ".png";
}

} // namespace torvik::test
