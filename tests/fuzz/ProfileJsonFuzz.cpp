// Feeds arbitrary text to the profile document reader, then checks that a document it took comes
// back from its own writing as the same profile file.
#include "profiles/ProfileFile.h"
#include "profiles/json/ProfileJson.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    torvik::Profile profile;
    if (torvik::ParseProfileJson({reinterpret_cast<const char*>(data), size}, profile)) {
        return 0;
    }
    torvik::Profile reread;
    if (torvik::ParseProfileJson(torvik::ProfileToJson(profile), reread) ||
        !std::ranges::equal(torvik::WriteProfileData(reread).Bytes(),
                            torvik::WriteProfileData(profile).Bytes())) {
        std::abort();
    }
    return 0;
}
