#pragma once

#include <cstdint>

namespace torvik {

// USB HID keyboard usage (page 0x07) of a Windows virtual-key code, as the mouse expects for key
// bindings and macro events. Codes the mouse has no usage for pass unchanged, which is also how
// mouse-button and wheel codes travel.
std::uint16_t VirtualKeyToHidUsage(std::uint16_t virtualKey);

} // namespace torvik
