// Macro file parser on arbitrary bytes: must never read past the data or allocate from a count,
// and whatever it reads must write back to a file that reads the same.
#include "macros/MacroFile.h"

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
    return 0;
}
