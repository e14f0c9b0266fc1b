#include "platform/hidraw/ReportDescriptor.h"

namespace torvik {

namespace {

// Item prefix fields (HID 1.11, 6.2.2.2 and 6.2.2.3).
enum ItemType : std::uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };
constexpr std::uint8_t kLongItemPrefix = 0xFE;

constexpr std::uint8_t kTagCollection = 0xA;    // main
constexpr std::uint8_t kTagEndCollection = 0xC; // main
constexpr std::uint8_t kTagUsagePage = 0x0;     // global
constexpr std::uint8_t kTagPush = 0xA;          // global
constexpr std::uint8_t kTagPop = 0xB;           // global
constexpr std::uint8_t kTagUsage = 0x0;         // local

constexpr std::uint32_t kApplication = 0x01; // Collection item data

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

    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const std::uint8_t prefix = descriptor[pos];
        if (prefix == kLongItemPrefix) {
            // Long item: prefix, data size, tag, data. No long item tags are defined.
            if (descriptor.size() - pos < 3) {
                break;
            }
            const std::size_t size = descriptor[pos + 1];
            if (descriptor.size() - pos - 3 < size) {
                break;
            }
            pos += 3 + size;
            continue;
        }

        const std::size_t size = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        if (descriptor.size() - pos - 1 < size) {
            break;
        }
        std::uint32_t data = 0;
        for (std::size_t i = 0; i < size; ++i) {
            data |= std::uint32_t{descriptor[pos + 1 + i]} << (8 * i);
        }
        const std::uint8_t type = (prefix >> 2) & 0x3;
        const std::uint8_t tag = prefix >> 4;
        pos += 1 + size;

        if (type == kMain) {
            if (tag == kTagCollection) {
                if (depth == 0 && data == kApplication) {
                    const HidUsage named =
                        !haveUsage      ? HidUsage{usagePage, 0}
                        : extendedUsage ? HidUsage{static_cast<std::uint16_t>(usage >> 16),
                                                   static_cast<std::uint16_t>(usage)}
                                        : HidUsage{usagePage, static_cast<std::uint16_t>(usage)};
                    collections.push_back(named);
                }
                ++depth;
            } else if (tag == kTagEndCollection && depth > 0) {
                --depth;
            }
            haveUsage = false;
        } else if (type == kGlobal) {
            if (tag == kTagUsagePage) {
                usagePage = static_cast<std::uint16_t>(data);
            } else if (tag == kTagPush) {
                pushedPages.push_back(usagePage);
            } else if (tag == kTagPop && !pushedPages.empty()) {
                usagePage = pushedPages.back();
                pushedPages.pop_back();
            }
        } else if (type == kLocal && tag == kTagUsage && !haveUsage) {
            haveUsage = true;
            extendedUsage = size == 4;
            usage = data;
        }
    }
    return collections;
}

} // namespace torvik
