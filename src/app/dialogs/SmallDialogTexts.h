#pragma once

// The words of the rename and firmware dialogs: drawn into their pictures by the skin generator,
// and told to screen readers by the dialogs.

namespace torvik::rename_texts {
inline constexpr const char* kTitle = "RENAME PROFILE";
inline constexpr const char* kNameLabel = "Profile name";
inline constexpr const char* kHint = "Up to 15 characters.";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCancel = "Cancel";
} // namespace torvik::rename_texts

namespace torvik::firmware_texts {
inline constexpr const char* kTitle = "FIRMWARE OUT OF DATE";
inline constexpr const char* kMessage = "The firmware of your TORVIK mouse is out of date.";
inline constexpr const char* kAdvice =
    "Update it before you apply settings: the new firmware is on the support site.";
inline constexpr const char* kLink = "Download the firmware";
inline constexpr const char* kOk = "OK";
} // namespace torvik::firmware_texts
