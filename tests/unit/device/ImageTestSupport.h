/*
 * Builds profiles, macro events and image offsets for the device tests, and cuts out stretches of
 * a configuration image to compare with the bytes sent.
 */
#pragma once

#include "device/ConfigImage.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace torvik::test {

using Bytes = std::vector<std::uint8_t>;

template <std::size_t N>
Bytes Slice(const std::array<std::uint8_t, N>& buffer, std::size_t offset, std::size_t count) {
    // offset + count must stay within N.
    return Bytes(buffer.begin() + offset, buffer.begin() + offset + count);
}

inline Profile ProfileInSlot(int slot) {
    Profile profile;
    profile.slot = static_cast<std::uint8_t>(slot);
    // Slot 0 is named Profile1; the single digit holds for slots 0 to 8.
    profile.name = u"Profile" + std::u16string(1, static_cast<char16_t>(u'1' + slot));
    return profile;
}

inline CMacroEvent KeyEvent(std::uint16_t virtualKey, EventState state, std::int32_t delay) {
    return {static_cast<std::uint8_t>(EventKind::Key), virtualKey, static_cast<std::uint8_t>(state),
            delay};
}

// Binds button `button` to a macro of `eventCount` key presses (delays 1, 2, ...) whose copy
// sits at macro index `button`.
inline void BindMacro(Profile& profile, int button, int eventCount, std::int16_t id = 1) {
    profile.buttons[button].function = ButtonFunction::Macro;
    profile.buttons[button].param = id;
    // The macro is found through the button's index, so a second call for the same button replaces
    // its events.
    ProfileMacro& macro = profile.macros[profile.buttons[button].index];
    macro.id = id;
    macro.events.clear();
    for (int i = 0; i < eventCount; ++i) {
        // Rising delays keep the events distinct, so a swapped pair would show.
        macro.events.push_back(KeyEvent(0x41, EventState::Press, i + 1));
    }
}

inline std::size_t ButtonSlot(int k) {
    return Image::ButtonTable + k * DeviceButton::Size;
}

} // namespace torvik::test
