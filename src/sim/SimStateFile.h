#pragma once

// The simulator's memory between runs: the five stored images and the active slot.
//
// Layout (10252 bytes, little-endian):
//   0   8     magic "TRVKSIM\n"
//   8   2     format version, 1
//   10  1     active slot, 0..4
//   11  1     zero
//   12  10240 the images of slots 0..4, 2048 bytes each

#include "sim/VirtualMouse.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace torvik::SimStateFile {

inline constexpr char kMagic[8] = {'T', 'R', 'V', 'K', 'S', 'I', 'M', '\n'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kSize = kHeaderSize + kSlotCount * Image::Size;

std::vector<std::uint8_t> Encode(const VirtualMouse::Memory& memory);
// nullopt, with a reason ("not a torvik-sim state file", ...), for anything Encode would not
// have written.
std::optional<VirtualMouse::Memory> Decode(std::span<const std::uint8_t> bytes, std::string& error);

// Reads a state file; the reason names the file.
std::optional<VirtualMouse::Memory> Load(const std::string& path, std::string& error);
// Replaces the file through a temporary file in the same folder and a rename, so a reader (or
// the next run after a crash) sees the old state or the new one, never a mix.
bool Save(const std::string& path, const VirtualMouse::Memory& memory, std::string& error);

} // namespace torvik::SimStateFile
