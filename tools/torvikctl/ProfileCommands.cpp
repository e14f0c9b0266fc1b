#include "ProfileCommands.h"

#include "CommandLine.h"
#include "ProfileJson.h"
#include "device/ConfigImage.h"
#include "device/HexDump.h"
#include "profiles/DataStream.h"
#include "profiles/ProfileFile.h"

#include <cstdio>
#include <iostream>

namespace torvikctl {

torvik::Profile LoadProfileFile(const std::string& path, int slot) {
    torvik::Profile profile = torvik::CreateProfileRecord(slot, "");
    profile.filePath = path;
    torvik::DataStream data;
    if (const torvik::FileResult read =
            torvik::ReadWholeFile(path, torvik::kMaxProfileFileBytes, data);
        !read) {
        throw CommandError("cannot read " + read.Describe(path));
    }
    if (!torvik::ParseProfile(data, profile)) {
        throw CommandError(path + " is not a TORVIK profile file");
    }
    return profile;
}

int ShowCommand(const std::vector<std::string>& rawArgs) {
    const Arguments args(rawArgs, {});
    if (args.Help()) {
        std::cout << "usage: torvikctl show PROFILE_FILE\n\nPrints the profile's fields as JSON.\n";
        return kExitOk;
    }
    const std::string path = args.Positionals(1, 1)[0];
    std::cout << ProfileToJson(LoadProfileFile(path, 0));
    return kExitOk;
}

int ImageCommand(const std::vector<std::string>& rawArgs) {
    const Arguments args(rawArgs, {"--slot"});
    if (args.Help()) {
        std::cout << "usage: torvikctl image PROFILE_FILE [--slot N]\n\n"
                     "Prints the 2048-byte image the mouse receives for the profile in slot N\n"
                     "(0..4, default 0), 16 bytes a line with the offset first.\n";
        return kExitOk;
    }
    const int slot = SlotOption(args);
    const std::string path = args.Positionals(1, 1)[0];
    const torvik::Profile profile = LoadProfileFile(path, slot);
    if (torvik::ExceedsMacroEventLimit(profile)) {
        std::cerr << "torvikctl: warning: the profile's macros hold "
                  << torvik::SentMacroEventCount(profile) << " events; the mouse takes at most "
                  << torvik::kMaxSentMacroEvents << ", so it would refuse this image\n";
    }
    std::cout << torvik::FormatHexDump(torvik::BuildConfigImage(profile));
    return kExitOk;
}

int NewProfileCommand(const std::vector<std::string>& rawArgs) {
    const Arguments args(rawArgs, {"--slot"});
    if (args.Help()) {
        std::cout << "usage: torvikctl new-profile OUT_FILE [--slot N]\n\n"
                     "Writes a default profile file for slot N (0..4, default 0), named "
                     "\"ProfileN+1\".\n";
        return kExitOk;
    }
    const int slot = SlotOption(args);
    const std::string path = args.Positionals(1, 1)[0];
    if (const torvik::FileResult saved =
            torvik::SaveProfile(torvik::CreateProfileRecord(slot, ""), path);
        !saved) {
        throw CommandError("cannot write " + saved.Describe(path));
    }
    return kExitOk;
}

} // namespace torvikctl
