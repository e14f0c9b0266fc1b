#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace torvik {

// What a macro event is; the same numbers travel in files and in the configuration image.
enum class EventKind : std::uint8_t { Key = 1, MouseButton = 16, Wheel = 17 };
enum class EventState : std::uint8_t { Press = 0, Release = 1 };

// Mouse-button and wheel codes carried by MouseButton and Wheel events (Windows virtual keys).
namespace MouseCode {
inline constexpr std::uint16_t Left = 1;
inline constexpr std::uint16_t Right = 2;
inline constexpr std::uint16_t Middle = 4;
inline constexpr std::uint16_t Back = 166;
inline constexpr std::uint16_t Forward = 167;
inline constexpr std::uint16_t WheelUp = 151;
inline constexpr std::uint16_t WheelDown = 152;
} // namespace MouseCode

// One macro event. Kind and state are kept as raw bytes because files may hold any value and
// must round-trip unchanged.
struct CMacroEvent {
    std::uint8_t kind = 0;
    std::uint16_t code = 0;
    std::uint8_t state = 0;
    std::int32_t delay = 0; // milliseconds

    bool operator==(const CMacroEvent&) const = default;
};

// The most events a macro holds: the editor adds none past it, and the profile and macro files
// are sized for it.
inline constexpr std::int32_t kMaxMacroEvents = 10000;
// The longest profile or macro name the files are sized for, in UTF-16 units (far beyond what the
// rename dialog or the macro list lets anyone type).
inline constexpr std::size_t kMaxNameUnits = 4096;

// The copy of a user macro that a profile keeps for one of its buttons.
struct ProfileMacro {
    std::u16string name;
    std::int32_t id = 0;
    std::vector<CMacroEvent> events;

    void Clear() { *this = ProfileMacro{}; }
    bool operator==(const ProfileMacro&) const = default;
};

// Button function codes of a binding (the menu texts belong to the mouse page).
namespace ButtonFunction {
inline constexpr std::uint8_t LeftClick = 0;
inline constexpr std::uint8_t RightClick = 1;
inline constexpr std::uint8_t ScrollClick = 2;
inline constexpr std::uint8_t Forward = 3;
inline constexpr std::uint8_t Back = 4;
inline constexpr std::uint8_t DpiUp = 5;
inline constexpr std::uint8_t DpiDown = 6;
inline constexpr std::uint8_t DpiRoll = 7;
inline constexpr std::uint8_t ProfileRoll = 8;
inline constexpr std::uint8_t ProfileUp = 9;
inline constexpr std::uint8_t ProfileDown = 10;
inline constexpr std::uint8_t ScrollUp = 11;
inline constexpr std::uint8_t ScrollDown = 12;
inline constexpr std::uint8_t SingleKey = 13;
inline constexpr std::uint8_t Macro = 14;
inline constexpr std::uint8_t Disabled = 15;
inline constexpr std::uint8_t DpiShift = 32; // no menu entry; kept when a file carries it
} // namespace ButtonFunction

struct ButtonBinding {
    std::uint8_t index = 0;           // position 0..8, also the index into Profile::macros
    std::uint8_t function = 0;        // ButtonFunction code
    std::int16_t param = 0;           // SingleKey: virtual-key code; Macro: macro id; else 0
    std::uint8_t defaultFunction = 0; // fallback when the bound macro is gone; not stored in files

    bool operator==(const ButtonBinding&) const = default;
};

inline constexpr int kBindingCount = 9; // six real buttons plus three stored placeholders
inline constexpr int kMouseButtonCount = 6;
inline constexpr int kSlotCount = 5;

// The record of one on-board profile. Plain data: the pages copy values in and out of it.
struct Profile {
    std::string filePath; // not stored in the file
    std::uint32_t enabled = 1;
    std::u16string name = u"profile";
    std::uint8_t slot = 0; // not stored in the file
    std::uint16_t reservedWord = 179;
    std::uint16_t reportInterval = 1; // ms: 1, 2, 4 or 8
    std::int16_t doubleClickValue = 800;
    std::int16_t scrollLines = 2;
    std::uint32_t scrollByLines = 1;
    std::uint32_t scrollByPage = 0;
    std::uint32_t accelerationOn = 0;
    std::int16_t accelerationLevel = 1; // not stored in the file
    std::uint8_t dpiLevelByte = 2;
    std::uint32_t separateXY = 0;
    std::uint32_t definedMode = 0;
    std::int16_t dpi1X = 3000, dpi1Y = 3000;
    std::int16_t dpi2X = 5000, dpi2Y = 5000;
    std::int16_t dpi3X = 7000, dpi3Y = 7000;
    std::uint8_t pointerSpeed = 5;
    std::uint8_t liftOffDistance = 12;
    std::int16_t surfaceQuality = 0;
    std::uint8_t angleSnap = 0;
    std::int8_t definedModeValue = 0;
    std::uint32_t ledMode = 15;
    std::uint32_t ledEffect = 1;
    // Colours in the 0x00BBGGRR order: red in the low byte.
    std::uint32_t color1 = kDefaultColor, color2 = kDefaultColor;
    std::uint32_t color3 = kDefaultColor, color4 = kDefaultColor;
    std::array<ButtonBinding, kBindingCount> buttons = DefaultBindings();
    std::array<ProfileMacro, kBindingCount> macros;

    static constexpr std::uint32_t kDefaultColor = 0xFFC9; // red 201, green 255, blue 0

    static constexpr std::array<ButtonBinding, kBindingCount> DefaultBindings() {
        using namespace ButtonFunction;
        return {{{0, LeftClick, 0, LeftClick},
                 {1, RightClick, 0, RightClick},
                 {2, ScrollClick, 0, ScrollClick},
                 {3, Forward, 0, Forward},
                 {4, Back, 0, Back},
                 {5, DpiRoll, 0, DpiRoll},
                 {6, Disabled, 0, Disabled},
                 {7, Disabled, 0, Disabled},
                 {8, Disabled, 0, Disabled}}};
    }

    bool operator==(const Profile&) const = default;
};

// Record i (0..4) as the main window makes it: defaults, slot i, name "Profile<i+1>" and the
// path of its file in the profile folder. Loading the file is the caller's next step.
Profile CreateProfileRecord(int slot, const std::string& profileFolder);

// Back to the defaults, keeping filePath, name, slot, every binding's defaultFunction and the
// macro copies.
void ResetToDefaults(Profile& profile);

// Stores the macro a binding points at: without a macro the binding falls back to its default
// function; with one, while the binding is a macro binding, the profile's copy is replaced.
void AttachMacro(const ProfileMacro* macro, ButtonBinding& binding, Profile& profile);

// Name of the macro copy a binding points at; empty for an index outside 0..8.
std::u16string BoundMacroName(const Profile& profile, const ButtonBinding& binding);

} // namespace torvik
