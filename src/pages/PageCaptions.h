#pragma once

// The texts beside and on the pages' controls: the skin generator draws them into the pages'
// pictures, and the pages name their controls with them for screen readers.

#include <array>

namespace torvik::captions {

// Mouse settings page.
inline constexpr const char* kButtonAssignment = "BUTTON ASSIGNMENT";
// The numbers of the six buttons, beside their function buttons and on the mouse picture.
inline constexpr std::array<const char*, 6> kButtonNumbers{"1", "2", "3", "4", "5", "6"};
inline constexpr const char* kReportRate = "REPORT RATE";
inline constexpr std::array<const char*, 4> kReportRates{"125 Hz", "250 Hz", "500 Hz", "1000 Hz"};
inline constexpr const char* kDoubleClickSpeed = "DOUBLE CLICK SPEED";
inline constexpr const char* kScrollSpeed = "SCROLL SPEED";
inline constexpr const char* kPointerAcceleration = "POINTER ACCELERATION";
inline constexpr const char* kAccelerationEnable = "Enable";

// Sensor page.
inline constexpr const char* kSeparateXY = "Enable X or Y Separate Setting";
inline constexpr std::array<const char*, 3> kSteps{"STEP 1", "STEP 2", "STEP 3"};
inline constexpr const char* kAngleSnapping = "Angle Snapping";
inline constexpr const char* kDefinedValue = "Defined Value";
inline constexpr const char* kXAxis = "X";
inline constexpr const char* kYAxis = "Y";
inline constexpr const char* kSurfaceQuality = "SURFACE QUALITY";
inline constexpr const char* kPointerSpeed = "POINTER SPEED";
inline constexpr const char* kLiftOffDistance = "LIFT-OFF DISTANCE";
inline constexpr const char* kDefinedMode = "Enable Defined Mode";
inline constexpr const char* kAnalyzeSurface = "Analyze Surface";

// Lighting page.
inline constexpr std::array<const char*, 3> kZoneSwitches{"All On", "All Off", "Select"};
inline constexpr const char* kScrollWheelZone = "Scroll Wheel";
inline constexpr const char* kLogoZone = "Logo";
inline constexpr std::array<const char*, 4> kEffects{"Solid", "Blinking", "Pulsating", "Breathing"};
inline constexpr const char* kColorShift = "Color Shift";
inline constexpr const char* kSolidColor = "Solid Color";
inline constexpr std::array<const char*, 3> kComponents{"R", "G", "B"};

// Macro page.
inline constexpr const char* kMacros = "MACROS";
inline constexpr const char* kEvents = "EVENTS";
inline constexpr const char* kNewMacro = "New Macro";
inline constexpr const char* kDelete = "Delete";
inline constexpr const char* kRecordDelay = "Record Delay";
inline constexpr const char* kRecordHold = "Record Hold";
inline constexpr const char* kStartRecord = "Start Record";
inline constexpr const char* kStopRecord = "Stop Record";

// Support page, its links in the order of the page's table.
inline constexpr std::array<const char*, 4> kSupportLinks{"FAQ", "Online Support", "Check Updates",
                                                          "Check Firmware"};
inline constexpr const char* kFirmwareVersion = "Firmware version";
inline constexpr const char* kSoftwareVersion = "Software version";

} // namespace torvik::captions
