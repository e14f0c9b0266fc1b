#pragma once

#include "profiles/Profile.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace torvik {

// The names a profile document gives the button function codes, as the code spells them. A code
// without a name (one of a newer program's) travels as its number alone.
inline constexpr std::pair<std::uint8_t, std::string_view> kButtonFunctionNames[] = {
    {ButtonFunction::LeftClick, "LeftClick"},
    {ButtonFunction::RightClick, "RightClick"},
    {ButtonFunction::ScrollClick, "ScrollClick"},
    {ButtonFunction::Forward, "Forward"},
    {ButtonFunction::Back, "Back"},
    {ButtonFunction::DpiUp, "DpiUp"},
    {ButtonFunction::DpiDown, "DpiDown"},
    {ButtonFunction::DpiRoll, "DpiRoll"},
    {ButtonFunction::ProfileRoll, "ProfileRoll"},
    {ButtonFunction::ProfileUp, "ProfileUp"},
    {ButtonFunction::ProfileDown, "ProfileDown"},
    {ButtonFunction::ScrollUp, "ScrollUp"},
    {ButtonFunction::ScrollDown, "ScrollDown"},
    {ButtonFunction::SingleKey, "SingleKey"},
    {ButtonFunction::Macro, "Macro"},
    {ButtonFunction::Disabled, "Disabled"},
    {ButtonFunction::DpiShift, "DpiShift"},
};

inline std::optional<std::string_view> ButtonFunctionName(std::uint8_t code) {
    for (const auto& [known, name] : kButtonFunctionNames) {
        if (known == code) {
            return name;
        }
    }
    return std::nullopt;
}

inline std::optional<std::uint8_t> ButtonFunctionCode(std::string_view name) {
    for (const auto& [code, known] : kButtonFunctionNames) {
        if (known == name) {
            return code;
        }
    }
    return std::nullopt;
}

} // namespace torvik
