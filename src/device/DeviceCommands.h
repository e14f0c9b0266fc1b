#pragma once

// The commands the mouse understands. Each is one request on report 0x60 (or two pages on
// report 0x61), a pause the mouse needs before its answer is valid, and one read of the answer
// on report 0x60. Every command assumes the link is open; on a closed link it fails with
// CommandStatus::Failed.

#include "device/DeviceLink.h"
#include "profiles/Profile.h"

#include <cstdint>
#include <string>

namespace torvik {

// What a command returns. The mouse's own status byte in an answer is not looked at: a request
// that went out and got an answer is done.
namespace CommandStatus {
inline constexpr std::uint8_t Done = 1;
inline constexpr std::uint8_t Rejected = 2; // WriteProfileImage only: too many macro events
inline constexpr std::uint8_t Failed = 3;   // not sent, not answered, or an answer out of range
} // namespace CommandStatus

// Byte 1 of a request on report 0x60, and byte 2 of the surface-analysis command.
namespace CommandCode {
inline constexpr std::uint8_t DeviceInfo = 0x02;
inline constexpr std::uint8_t ActiveProfile = 0x03;
inline constexpr std::uint8_t SelectProfile = 0x04;
inline constexpr std::uint8_t SurfaceAnalysis = 0x05;
inline constexpr std::uint8_t SurfaceAnalysisStart = 0x01;
inline constexpr std::uint8_t SurfaceAnalysisRead = 0x02;
} // namespace CommandCode

// Firmware older than this (in hundredths: 3.93) cannot be configured by this program.
inline constexpr std::uint16_t kMinimumFirmwareVersion = 393;

// The firmware version in hundredths (bytes 16..17 of the answer).
std::uint8_t ReadDeviceInfo(DeviceLink& link, std::uint16_t& version);
// The slot the mouse runs; an answer above 4 fails, and slot is then left alone.
std::uint8_t ReadActiveProfile(DeviceLink& link, std::uint8_t& slot);
// Makes slot 0..4 the active one; takes at least 1.5 s.
std::uint8_t SelectProfile(DeviceLink& link, std::uint8_t slot);
// Starts the analysis of the surface under the mouse; read its result ten seconds later. Once
// started, the link claims the analysis (DeviceLink::ClaimAnalysis) until the read, or until the
// caller abandons it with DeviceLink::EndAnalysis.
std::uint8_t StartSurfaceAnalysis(DeviceLink& link);
// The raw quality number of the last analysis (see SurfaceQualityLevel); ends the claim.
std::uint8_t ReadSurfaceAnalysis(DeviceLink& link, std::uint8_t& value);
// Writes the profile's image into the slot in two pages. Rejected, with nothing sent, when its
// macros exceed the event limit; after a failed page nothing more is sent or undone.
std::uint8_t WriteProfileImage(DeviceLink& link, const Profile& profile, std::uint8_t slot);

// Only meaningful when ReadDeviceInfo returned Done; callers carry on when it failed.
bool IsFirmwareOutOfDate(std::uint16_t version);
// The version as shown to the user, with a point whatever the locale: 393 -> "3.93".
std::string FirmwareVersionText(std::uint16_t version);
// "communication with the mouse failed while WHAT (ERROR)" for an exchange that was not Done, the
// error named as TransportErrorName names it (left out when there is none).
std::string ExchangeFailureText(const DeviceLink& link, const std::string& what);
// The level 0..10 of the quality gauge for a raw surface-analysis number.
int SurfaceQualityLevel(std::uint8_t quality);

} // namespace torvik
