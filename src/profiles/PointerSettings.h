#pragma once

#include "profiles/Profile.h"

#include <array>
#include <optional>

namespace torvik {

// The desktop pointer settings a profile carries, in the units the desktop takes them.
struct PointerSettingValues {
    int doubleClickTimeMs = 0;
    int mouseSpeed = 0; // 2..20, twice the profile's pointer speed
    // Lines per wheel step, kWheelPageScroll for a page, nothing to leave the desktop's value.
    std::optional<int> wheelScrollLines;
    // Two movement thresholds (mickeys) and the acceleration factor: 0 off, 1 doubles the speed
    // above the first threshold, 2 also quadruples it above the second.
    std::array<int, 3> acceleration{};

    static constexpr int kWheelPageScroll = -1;
    bool operator==(const PointerSettingValues&) const = default;
};

// Acceleration for levels 1..3; a level outside that range counts as 1.
//   1: doubles above 10 mickeys (gentle)
//   2: doubles above 6 mickeys (the desktop's usual curve)
//   3: doubles above 6 and quadruples above 10 mickeys (strong)
inline constexpr std::array<std::array<int, 3>, 3> kAccelerationLevels{{
    {10, 0, 1},
    {6, 0, 1},
    {6, 10, 2},
}};

PointerSettingValues ApplyWindowsMouseSettings(const Profile& profile);

} // namespace torvik
