#pragma once

// Byte layouts the mouse expects: the 2048-byte configuration image, the 64-byte command report
// and the 1041-byte upload report. All offsets are byte offsets from the start of the buffer;
// every multi-byte value is little-endian. Byte 0 of a report buffer is its report ID and the
// sizes count it, as the HID feature calls expect.

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace torvik {

// The mouse keeps at most 164 macro events in one image, and at most 128 of any one macro.
inline constexpr int kMaxSentMacroEvents = 164;
inline constexpr int kMaxEventsPerMacro = 128;

namespace Image {
inline constexpr std::size_t Size = 2048;

inline constexpr std::size_t Slot = 0x000;
inline constexpr std::size_t Name = 0x001; // Windows-1252, NUL-terminated
inline constexpr std::size_t NameFieldSize = 16;
inline constexpr std::size_t MaxNameBytes = NameFieldSize - 1;
inline constexpr std::size_t SizeField = 0x011; // u32, always Image::Size
inline constexpr std::size_t ReportInterval = 0x015;
inline constexpr std::size_t Enabled = 0x016;

// Six LED entries of three colour bytes (red, green, blue) and the effect byte; the mouse leaves
// two bytes unused between entries 1 and 2.
inline constexpr std::size_t LedEntries[] = {0x017, 0x01B, 0x021, 0x025, 0x029, 0x02D};
inline constexpr std::size_t LedEntryCount = std::size(LedEntries);
inline constexpr std::size_t LedEntrySize = 4;
inline constexpr std::size_t LedEffect = 3; // within an entry

inline constexpr std::size_t DpiLevel = 0x032;

// Resolution step blocks: separate-XY flag, then X and Y as u16. The third block sits apart
// from the first two, after the lift-off and angle-snap settings.
inline constexpr std::size_t DpiBlocks[] = {0x033, 0x03C, 0x051};
inline constexpr std::size_t DpiBlockSize = 5;
inline constexpr std::size_t DpiSeparateXY = 0; // within a block
inline constexpr std::size_t DpiX = 1;
inline constexpr std::size_t DpiY = 3;

inline constexpr std::size_t LiftOffDistance = 0x046;
inline constexpr std::uint8_t MaxLiftOffDistance = 31; // the slider goes to 32
inline constexpr std::size_t AngleSnap = 0x048;        // u16
inline constexpr std::size_t FixedThree = 0x056;       // the firmware expects 3 here
inline constexpr std::uint8_t FixedThreeValue = 3;
inline constexpr std::size_t DefinedMode = 0x057;
inline constexpr std::size_t DefinedModeValue = 0x058; // signed byte

inline constexpr std::size_t ButtonTable = 0x065;
inline constexpr std::size_t MacroArea = 0x320;
} // namespace Image

// One slot of the image's button table.
namespace DeviceButton {
inline constexpr std::size_t Size = 7;
inline constexpr std::size_t SlotCount = 10; // the buttons fill slots 0..5; 6..9 stay zero
inline constexpr std::size_t UsedSlots = 6;

inline constexpr std::size_t Kind = 0;
inline constexpr std::size_t Value = 1;
inline constexpr std::size_t MacroOffset = 2; // u16, macro slots only
inline constexpr std::size_t MacroCount = 4;  // u16, macro slots only
inline constexpr std::size_t End = 6;
inline constexpr std::uint8_t EndValue = 0x0F;
} // namespace DeviceButton

// Device function kinds, byte 0 of a button slot.
namespace DeviceKind {
inline constexpr std::uint8_t Click = 0x00;
inline constexpr std::uint8_t Scroll = 0x01;
inline constexpr std::uint8_t Key = 0x02;
inline constexpr std::uint8_t Macro = 0x03;
inline constexpr std::uint8_t Profile = 0x08;
inline constexpr std::uint8_t Dpi = 0x09;
inline constexpr std::uint8_t Disabled = 0xFF;
} // namespace DeviceKind

// Byte 1 of a macro slot whose events release nothing (no event has state 1).
inline constexpr std::uint8_t kMacroWithoutRelease = 0xFE;

// One macro event in the macro area; each macro ends with an all-zero event.
namespace MacroEventLayout {
inline constexpr std::size_t Size = 7;
inline constexpr std::size_t Kind = 0;
inline constexpr std::size_t Code = 1; // u16, HID usage for keys
inline constexpr std::size_t State = 3;
inline constexpr std::size_t Delay = 4; // ms, low 24 bits only
} // namespace MacroEventLayout

// Command request and answer, report 0x60.
namespace CommandReport {
inline constexpr std::uint8_t Id = 0x60;
inline constexpr std::size_t Size = 64;
inline constexpr std::size_t Command = 1;
inline constexpr std::size_t SubCommand = 2;
inline constexpr std::size_t Argument = 5;
inline constexpr std::size_t Status = 1; // in an answer
inline constexpr std::size_t Result = 16;
inline constexpr std::uint8_t StatusDone = 1;
inline constexpr std::uint8_t StatusBusy = 4;
} // namespace CommandReport

// One half of an image, report 0x61.
namespace UploadReportLayout {
inline constexpr std::uint8_t Id = 0x61;
inline constexpr std::size_t Size = 1041;
inline constexpr std::size_t Command = 1;
inline constexpr std::uint8_t CommandValue = 0x08;
inline constexpr std::size_t Slot = 5;
inline constexpr std::size_t Page = 6;
inline constexpr std::size_t Data = 16;
inline constexpr std::size_t PageSize = 1024;
inline constexpr int PageCount = 2;
} // namespace UploadReportLayout

static_assert(Image::Name + Image::NameFieldSize == Image::SizeField);
static_assert(Image::LedEntries[Image::LedEntryCount - 1] + Image::LedEntrySize < Image::DpiLevel);
static_assert(Image::DpiBlocks[1] + Image::DpiBlockSize < Image::LiftOffDistance);
static_assert(Image::DpiBlocks[2] + Image::DpiBlockSize == Image::FixedThree);
static_assert(Image::ButtonTable + DeviceButton::SlotCount * DeviceButton::Size <=
              Image::MacroArea);
// The event limit keeps the macro area, with one terminator per macro button, inside the image.
static_assert(Image::MacroArea + kMaxSentMacroEvents * MacroEventLayout::Size +
                  DeviceButton::UsedSlots * MacroEventLayout::Size <=
              Image::Size);
static_assert(UploadReportLayout::Data + UploadReportLayout::PageSize + 1 ==
              UploadReportLayout::Size);
static_assert(UploadReportLayout::PageCount * UploadReportLayout::PageSize == Image::Size);

} // namespace torvik
