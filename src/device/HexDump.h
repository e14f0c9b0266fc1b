#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace torvik {

// How the tools show images: 16 bytes a line, offset first ("%04zx:", then " %02x" per byte),
// so a dump of the mouse's memory and an image built from a file compare line by line.
std::string FormatHexDump(std::span<const std::uint8_t> bytes);

} // namespace torvik
