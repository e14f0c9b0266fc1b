#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace torvik {

// A usage page and a usage within it, as in a collection's identity.
struct HidUsage {
    std::uint16_t page = 0;
    std::uint16_t usage = 0;
    bool operator==(const HidUsage&) const = default;
};

// The (usage page, usage) of every top-level Application collection in a raw HID report
// descriptor, in descriptor order. Nested collections and top-level collections of other types
// are not listed. A collection without a Usage gets usage 0.
//
// As the kernel's parser does, a 1- or 2-byte Usage takes the Usage Page in force at the
// Collection item, while a 4-byte (extended) Usage carries its own page in its high 16 bits.
// Long items are skipped. Parsing stops at the first item that runs past the data, so a
// truncated descriptor gives the collections opened before the cut.
std::vector<HidUsage> TopLevelCollections(std::span<const std::uint8_t> descriptor);

// The length of each feature report the descriptor declares, in bytes as a feature-report call
// counts them: the data bits of all its Feature items rounded up to whole bytes, plus the report
// ID byte when the descriptor numbers its reports. Keyed by report ID (0 when unnumbered).
// Report Size, Report Count and Report ID follow Push and Pop as the kernel's parser does; a
// truncated descriptor gives what was declared before the cut.
std::map<std::uint8_t, std::size_t> FeatureReportLengths(std::span<const std::uint8_t> descriptor);

} // namespace torvik
