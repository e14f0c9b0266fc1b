// List file parser on arbitrary bytes; the named macro files are never opened.
#include "macros/MacroFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace torvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DataStream stream(std::vector<std::uint8_t>(data, data + size));
    const std::vector<std::string> paths = ParseMacroList(stream);
    // Every entry takes at least its 4-byte count after the list's own count.
    if (paths.size() > size / 4)
        std::abort();
    // Parsed paths are valid UTF-8, so they must survive a write and a read unchanged.
    DataStream rebuilt = BuildMacroList(paths);
    if (ParseMacroList(rebuilt) != paths)
        std::abort();
    return 0;
}
