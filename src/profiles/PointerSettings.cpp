#include "profiles/PointerSettings.h"

namespace torvik {

PointerSettingValues ApplyWindowsMouseSettings(const Profile& profile) {
    PointerSettingValues values;
    values.doubleClickTimeMs = 1600 - profile.doubleClickValue;
    values.mouseSpeed = profile.pointerSpeed * 2;
    if (profile.scrollByLines != 0) {
        values.wheelScrollLines = profile.scrollLines;
    } else if (profile.scrollByPage != 0) {
        values.wheelScrollLines = PointerSettingValues::kWheelPageScroll;
    }
    if (profile.accelerationOn != 0) {
        const int level = profile.accelerationLevel;
        values.acceleration = kAccelerationLevels[level >= 1 && level <= 3 ? level - 1 : 0];
    }
    return values;
}

} // namespace torvik
