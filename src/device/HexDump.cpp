/*
 * Builds the dump as one string, appending a formatted field at a time, so empty input gives an
 * empty string.
 */
#include "device/HexDump.h"

#include <algorithm>
#include <cstdio>

namespace torvik {

std::string FormatHexDump(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kBytesPerLine = 16;
    std::string dump;
    char field[24]; // room for any size_t offset
    for (std::size_t offset = 0; offset < bytes.size(); offset += kBytesPerLine) {
        std::snprintf(field, sizeof field, "%04zx:", offset);
        dump += field;
        // The last line may be short: 20 bytes end with "0010:" and four values.
        for (std::size_t i = offset; i < std::min(offset + kBytesPerLine, bytes.size()); ++i) {
            std::snprintf(field, sizeof field, " %02x", bytes[i]);
            dump += field;
        }
        dump += '\n';
    }
    return dump;
}

} // namespace torvik
