#pragma once

#include "macros/Macro.h"
#include "profiles/DataStream.h"

#include <string>
#include <vector>

namespace torvik {

// Macro file: name string, id, viewRect, event count, then one record per event.
// List file: macro count, then the full path of every macro file as a string (UTF-16 of the
// UTF-8 path). Neither has a signature, version or checksum.
inline constexpr const char* kMacroListFileName = "macroList.dat";
inline constexpr const char* kMacroFileExtension = ".macro";

// Event record: kind u8, code u16, state u8, delay i32, rect 4 x i32, selected i32, serial u32.
inline constexpr std::int32_t kEventRecordSize = 32;
static_assert(1 + 2 + 1 + 4 + sizeof(Rect32) + 4 + 4 == kEventRecordSize);

// Rectangles are editor pixels. Read back, each of their values is held to within this distance of
// the origin: far beyond any row of a real macro, and small enough that the layout and scrolling
// sums on them cannot overflow a damaged file's values.
inline constexpr std::int32_t kMaxMacroCoordinate = 1 << 24;

// The largest macro file: the longest name, id, viewRect, count and the most events.
inline constexpr std::size_t kMaxMacroFileBytes =
    4 + 2 * kMaxNameUnits + 4 + sizeof(Rect32) + 4 + kEventRecordSize * kMaxMacroEvents;

// The largest list file of the macros in folder: the count, and a path for every macro id a
// binding can hold, each the folder, a slash and a file name of at most 255 bytes.
std::size_t MaxMacroListBytes(const std::string& folder);

DataStream WriteMacroFile(const CMacro& macro);

// Clears the macro's events, then reads name, id, viewRect and the events into it. A count of 0
// or less means no events; otherwise records are read while whole ones remain, so a file cut
// short keeps the events it fully holds and a huge count costs no more than the data present.
// The viewRect and every row's rect are clamped to +-kMaxMacroCoordinate.
// False when the data ends before the event count: the file is not a macro then.
bool ReadMacroFile(DataStream& stream, CMacro& macro);

DataStream BuildMacroList(const std::vector<std::string>& paths);

// The paths of a list file, in order. A count of 0 or less gives none; entries are read while
// whole strings remain, so the count never sizes anything by itself.
std::vector<std::string> ParseMacroList(DataStream& stream);

} // namespace torvik
