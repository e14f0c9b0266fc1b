#include "platform/hidraw/ReportDescriptor.h"

#include <algorithm>
#include <functional>

namespace torvik {

namespace {

// Item prefix fields (HID 1.11, 6.2.2.2 and 6.2.2.3).
enum ItemType : std::uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };
constexpr std::uint8_t kLongItemPrefix = 0xFE;

constexpr std::uint8_t kTagFeature = 0xB;       // main
constexpr std::uint8_t kTagCollection = 0xA;    // main
constexpr std::uint8_t kTagEndCollection = 0xC; // main
constexpr std::uint8_t kTagUsagePage = 0x0;     // global
constexpr std::uint8_t kTagReportSize = 0x7;    // global
constexpr std::uint8_t kTagReportId = 0x8;      // global
constexpr std::uint8_t kTagReportCount = 0x9;   // global
constexpr std::uint8_t kTagPush = 0xA;          // global
constexpr std::uint8_t kTagPop = 0xB;           // global
constexpr std::uint8_t kTagUsage = 0x0;         // local

constexpr std::uint32_t kApplication = 0x01; // Collection item data

struct Item {
    std::uint8_t type = 0;
    std::uint8_t tag = 0;
    std::uint32_t data = 0;
    std::size_t size = 0; // data bytes: 0, 1, 2 or 4
};

// Calls `visit` for each short item in order. Long items are skipped (no long item tags are
// defined); the walk stops at the first item that runs past the data.
void ForEachItem(std::span<const std::uint8_t> descriptor,
                 const std::function<void(const Item&)>& visit) {
    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const std::uint8_t prefix = descriptor[pos];
        if (prefix == kLongItemPrefix) {
            // Long item: prefix, data size, tag, data.
            if (descriptor.size() - pos < 3) {
                return;
            }
            const std::size_t size = descriptor[pos + 1];
            if (descriptor.size() - pos - 3 < size) {
                return;
            }
            pos += 3 + size;
            continue;
        }

        Item item;
        item.size = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        if (descriptor.size() - pos - 1 < item.size) {
            return;
        }
        for (std::size_t i = 0; i < item.size; ++i) {
            item.data |= std::uint32_t{descriptor[pos + 1 + i]} << (8 * i);
        }
        item.type = (prefix >> 2) & 0x3;
        item.tag = prefix >> 4;
        pos += 1 + item.size;
        visit(item);
    }
}

} // namespace

std::vector<HidUsage> TopLevelCollections(std::span<const std::uint8_t> descriptor) {
    std::vector<HidUsage> collections;
    std::uint16_t usagePage = 0;
    std::vector<std::uint16_t> pushedPages; // Push/Pop; at most one entry per byte of input
    // Only the first Usage before a main item names a collection; locals end at every main item.
    bool haveUsage = false;
    bool extendedUsage = false;
    std::uint32_t usage = 0;
    int depth = 0;

    ForEachItem(descriptor, [&](const Item& item) {
        if (item.type == kMain) {
            if (item.tag == kTagCollection) {
                if (depth == 0 && item.data == kApplication) {
                    const HidUsage named =
                        !haveUsage      ? HidUsage{usagePage, 0}
                        : extendedUsage ? HidUsage{static_cast<std::uint16_t>(usage >> 16),
                                                   static_cast<std::uint16_t>(usage)}
                                        : HidUsage{usagePage, static_cast<std::uint16_t>(usage)};
                    collections.push_back(named);
                }
                ++depth;
            } else if (item.tag == kTagEndCollection && depth > 0) {
                --depth;
            }
            haveUsage = false;
        } else if (item.type == kGlobal) {
            if (item.tag == kTagUsagePage) {
                usagePage = static_cast<std::uint16_t>(item.data);
            } else if (item.tag == kTagPush) {
                pushedPages.push_back(usagePage);
            } else if (item.tag == kTagPop && !pushedPages.empty()) {
                usagePage = pushedPages.back();
                pushedPages.pop_back();
            }
        } else if (item.type == kLocal && item.tag == kTagUsage && !haveUsage) {
            haveUsage = true;
            extendedUsage = item.size == 4;
            usage = item.data;
        }
    });
    return collections;
}

std::map<std::uint8_t, std::size_t> FeatureReportLengths(std::span<const std::uint8_t> descriptor) {
    struct Globals {
        std::uint32_t reportSize = 0; // bits per field
        std::uint32_t reportCount = 0;
        std::uint8_t reportId = 0;
    };
    Globals globals;
    std::vector<Globals> pushed; // at most one entry per byte of input
    bool numbered = false;
    std::map<std::uint8_t, std::uint64_t> bits;
    // A product of two 32-bit fields fits 64 bits; the sums stop at a length no report has, so a
    // hostile descriptor cannot overflow them.
    constexpr std::uint64_t kMaxBits = std::uint64_t{1} << 32;

    ForEachItem(descriptor, [&](const Item& item) {
        if (item.type == kMain && item.tag == kTagFeature) {
            std::uint64_t& sum = bits[globals.reportId];
            sum = std::min(kMaxBits, sum + std::min(kMaxBits, std::uint64_t{globals.reportSize} *
                                                                  globals.reportCount));
        } else if (item.type == kGlobal) {
            switch (item.tag) {
            case kTagReportSize:
                globals.reportSize = item.data;
                break;
            case kTagReportCount:
                globals.reportCount = item.data;
                break;
            case kTagReportId:
                globals.reportId = static_cast<std::uint8_t>(item.data);
                numbered = true;
                break;
            case kTagPush:
                pushed.push_back(globals);
                break;
            case kTagPop:
                if (!pushed.empty()) {
                    globals = pushed.back();
                    pushed.pop_back();
                }
                break;
            default:
                break;
            }
        }
    });

    std::map<std::uint8_t, std::size_t> lengths;
    for (const auto& [id, count] : bits) {
        lengths[id] = static_cast<std::size_t>((count + 7) / 8) + (numbered ? 1 : 0);
    }
    return lengths;
}

} // namespace torvik
