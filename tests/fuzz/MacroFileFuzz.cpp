// Macro file parser on arbitrary bytes: must never read past the data or allocate from a count,
// whatever it reads must write back to a file that reads the same, and the editor's row sums
// (deleting and laying out rows) must stay defined on the rectangles it read.
#include "macros/MacroFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace torvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DataStream stream(std::vector<std::uint8_t>(data, data + size));
    CMacro macro;
    if (!ReadMacroFile(stream, macro))
        return 0;
    if (macro.events.size() > size / kEventRecordSize)
        std::abort();

    DataStream written = WriteMacroFile(macro);
    CMacro again;
    if (!ReadMacroFile(written, again) || again.name != macro.name || again.id != macro.id ||
        again.viewRect != macro.viewRect || again.events != macro.events)
        std::abort();

    const auto outside = [](const Rect32& r) {
        return std::max({std::abs(std::int64_t(r.left)), std::abs(std::int64_t(r.top)),
                         std::abs(std::int64_t(r.right)), std::abs(std::int64_t(r.bottom))}) >
               kMaxMacroCoordinate;
    };
    if (outside(macro.viewRect) ||
        std::ranges::any_of(macro.events, [&](const CEventItem& e) { return outside(e.rect); }))
        std::abort();
    DeleteSelectedEvent(macro);
    LayoutRows(macro);
    return 0;
}
