#pragma once

// The ways the program runs on a Wayland compositor, and what its window is known by there.
#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace torvik::test {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 800;
inline constexpr const char* kAppId = "io.github.torvik.Config";
inline constexpr const char* kTitle = "TORVIK Software";
// The poll runs every 2 s.
inline constexpr std::chrono::milliseconds kPollWait{3500};

struct Platform {
    const char* qpa; // QT_QPA_PLATFORM
    bool xwayland;
};

inline void PrintTo(const Platform& platform, std::ostream* out) {
    *out << platform.qpa;
}

inline constexpr Platform kNative{"wayland", false};
inline constexpr Platform kXwayland{"xcb", true};

// Names the instances of a test suite run on both platforms.
inline std::string PlatformName(const testing::TestParamInfo<Platform>& info) {
    return info.param.xwayland ? "Xwayland" : "Native";
}

} // namespace torvik::test
