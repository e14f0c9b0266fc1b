// Report descriptor parser on arbitrary bytes: must never read past the data or overflow its
// sums, and a cut descriptor must give a leading part of what the whole one gives (a report's
// declared length can only grow with more items).
#include "platform/hidraw/ReportDescriptor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace torvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> whole(data, size);
    const std::vector<HidUsage> collections = TopLevelCollections(whole);
    // An Application collection item takes two bytes at least.
    if (collections.size() > size / 2) {
        std::abort();
    }
    const std::vector<HidUsage> cut = TopLevelCollections(whole.first(size / 2));
    if (cut.size() > collections.size() ||
        !std::equal(cut.begin(), cut.end(), collections.begin())) {
        std::abort();
    }

    const auto lengths = FeatureReportLengths(whole);
    for (const auto& [id, length] : FeatureReportLengths(whole.first(size / 2))) {
        const auto found = lengths.find(id);
        if (found == lengths.end() || found->second < length) {
            std::abort();
        }
    }
    return 0;
}
