// Feeds arbitrary bytes to the profile file reader, then checks that what it read survives a
// write and a second read unchanged.
#include "profiles/ProfileFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    torvik::DataStream in(std::vector<std::uint8_t>(data, data + size));
    torvik::Profile profile;
    if (!torvik::ParseProfile(in, profile)) {
        return 0;
    }
    torvik::DataStream written = torvik::WriteProfileData(profile);
    torvik::DataStream again({written.Bytes().begin(), written.Bytes().end()});
    torvik::Profile reread;
    if (!torvik::ParseProfile(again, reread) || !(reread == profile)) {
        std::abort();
    }
    return 0;
}
