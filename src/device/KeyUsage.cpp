#include "device/KeyUsage.h"

namespace torvik {

namespace {

struct KeyRange {
    std::uint16_t first, last; // virtual keys
    std::uint16_t usage;       // usage of `first`; the rest follow in order
};

constexpr KeyRange kRanges[] = {
    {0x41, 0x5A, 0x04}, // A..Z
    {0x31, 0x39, 0x1E}, // 1..9
    {0x70, 0x7B, 0x3A}, // F1..F12
    {0x61, 0x69, 0x59}, // keypad 1..9
};

struct Key {
    std::uint16_t virtualKey, usage;
};

constexpr Key kKeys[] = {
    {0x30, 0x27}, // 0
    {0x0D, 0x28}, // Enter
    {0x1B, 0x29}, // Escape
    {0x08, 0x2A}, // Backspace
    {0x09, 0x2B}, // Tab
    {0x20, 0x2C}, // Space
    {0xBD, 0x2D}, // -
    {0xBB, 0x2E}, // =
    {0xDB, 0x2F}, // [
    {0xDD, 0x30}, // ]
    {0xDC, 0x31}, // backslash
    {0xBA, 0x33}, // ;
    {0xDE, 0x34}, // quote
    {0xC0, 0x35}, // grave
    {0xBC, 0x36}, // comma
    {0xBE, 0x37}, // period
    {0xBF, 0x38}, // /
    {0x14, 0x39}, // Caps Lock
    {0x2C, 0x46}, // Print Screen
    {0x91, 0x47}, // Scroll Lock
    {0x03, 0x48}, // Cancel (Ctrl+Break) is Pause to the mouse
    {0x13, 0x48}, // Pause
    {0x2D, 0x49}, // Insert
    {0x24, 0x4A}, // Home
    {0x21, 0x4B}, // Page Up
    {0x2E, 0x4C}, // Delete
    {0x23, 0x4D}, // End
    {0x22, 0x4E}, // Page Down
    {0x27, 0x4F}, // Right
    {0x25, 0x50}, // Left
    {0x28, 0x51}, // Down
    {0x26, 0x52}, // Up
    {0x90, 0x53}, // Num Lock
    {0x6F, 0x54}, // keypad /
    {0x6A, 0x55}, // keypad *
    {0x6D, 0x56}, // keypad -
    {0x6B, 0x57}, // keypad +
    {0x60, 0x62}, // keypad 0
    {0x6E, 0x63}, // keypad decimal
    {0x5D, 0x65}, // Applications
    {0xAF, 0x80}, // Volume Up
    {0xAE, 0x81}, // Volume Down
    {0xA2, 0xE0}, // left Ctrl
    {0xA0, 0xE1}, // left Shift
    {0xA4, 0xE2}, // left Alt
    {0x5B, 0xE3}, // left Windows
    {0xA3, 0xE4}, // right Ctrl
    {0xA1, 0xE5}, // right Shift
    {0xA5, 0xE6}, // right Alt
    {0x5C, 0xE7}, // right Windows
};

} // namespace

std::uint16_t VirtualKeyToHidUsage(std::uint16_t virtualKey) {
    for (const KeyRange& range : kRanges) {
        if (virtualKey >= range.first && virtualKey <= range.last) {
            return static_cast<std::uint16_t>(range.usage + (virtualKey - range.first));
        }
    }
    for (const Key& key : kKeys) {
        if (key.virtualKey == virtualKey) {
            return key.usage;
        }
    }
    return virtualKey;
}

} // namespace torvik
