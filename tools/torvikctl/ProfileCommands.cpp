/*
 * Turns command lines into operations on profile files, with no mouse involved. Show, export and
 * image read a file into a record through LoadProfileFile and then print or convert it; import and
 * new-profile start from a slot's default record and end in SaveProfile. A command answers --help
 * first, then takes its options and positionals, and only then touches a file. Failures leave as
 * exceptions that main turns into messages and exit codes, so a normal return is kExitOk even
 * after a warning.
 */
#include "ProfileCommands.h"

#include "CommandLine.h"
#include "JsonOutput.h"
#include "device/ConfigImage.h"
#include "device/HexDump.h"
#include "profiles/DataStream.h"
#include "profiles/ProfileFile.h"
#include "profiles/json/ProfileJson.h"

#include <cstdio>
#include <iostream>
#include <optional>

namespace torvikctl {

// The record starts as the slot's default and ParseProfile then fills it in, so the slot decides
// whatever the file's data does not set. The path is stored in the record as given.
torvik::Profile LoadProfileFile(const std::string& path, int slot) {
    torvik::Profile profile = torvik::CreateProfileRecord(slot, "");
    profile.filePath = path;
    torvik::DataStream data;
    // The read is bounded by kMaxProfileFileBytes. A FileResult tests true on success, so the
    // negated test is the failure branch, where Describe words the reason together with the path.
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

// The output is JSON with or without --json. The flag matters in main, where it makes a failure
// print a JSON object as well.
int ShowCommand(const std::vector<std::string>& rawArgs) {
    const Arguments args(rawArgs, {}, {kJsonFlag});
    if (args.Help()) {
        std::cout << "usage: torvikctl show PROFILE_FILE [--json]\n\n"
                     "Prints the profile as a JSON profile document (the one export writes).\n";
        return kExitOk;
    }
    const std::string path = args.Positionals(1, 1)[0];
    std::cout << torvik::ProfileToJson(LoadProfileFile(path, 0));
    return kExitOk;
}

int ExportCommand(const std::vector<std::string>& rawArgs) {
    const Arguments args(rawArgs, {}, {kJsonFlag});
    if (args.Help()) {
        std::cout << "usage: torvikctl export PROFILE_FILE [OUT.json] [--json]\n\n"
                     "Writes the profile as a JSON profile document to OUT.json, or prints it.\n"
                     "A value the document cannot carry is warned about.\n";
        return kExitOk;
    }
    const std::vector<std::string>& positionals = args.Positionals(1, 2);
    // Slot 0 is fixed here because the command has no --slot option; image passes the user's slot
    // instead.
    const torvik::Profile profile = LoadProfileFile(positionals[0], 0);
    // A loss is only a warning: the document is still produced and the exit code stays kExitOk. It
    // goes to stderr so that a document printed on stdout stays parseable.
    if (const std::optional<std::string> loss = torvik::ProfileJsonLoss(profile)) {
        std::cerr << "torvikctl: warning: the JSON document of " << positionals[0]
                  << " will not import as it is: " << *loss << "\n";
    }
    // One positional means print, two mean write to the second.
    if (positionals.size() == 1) {
        std::cout << torvik::ProfileToJson(profile);
    } else if (const torvik::FileResult saved = torvik::SaveProfileJson(profile, positionals[1]);
               !saved) {
        throw CommandError("cannot write " + saved.Describe(positionals[1]));
    }
    return kExitOk;
}

int ImportCommand(const std::vector<std::string>& rawArgs) {
    const Arguments args(rawArgs, {"--slot"}, {kJsonFlag});
    if (args.Help()) {
        std::cout << "usage: torvikctl import IN.json OUT.profile [--slot N] [--json]\n\n"
                     "Checks every field of the JSON profile document and writes it as a profile\n"
                     "file; nothing is written when a field is wrong, and the first wrong one is\n"
                     "named by its path. A field the document leaves out gets the default of\n"
                     "slot N (0..4, default 0): the name \"ProfileN+1\" and so on.\n";
        return kExitOk;
    }
    const int slot = SlotOption(args);
    const std::vector<std::string>& positionals = args.Positionals(2, 2);
    // The defaults have to be in the record before the document is loaded over it, since a field
    // the document leaves out keeps what is already there. With --slot 2, a document without a
    // name gives "Profile3".
    torvik::Profile profile = torvik::CreateProfileRecord(slot, "");
    std::string badField;
    if (const torvik::FileResult loaded =
            torvik::LoadProfileJson(positionals[0], profile, &badField);
        !loaded) {
        // DocumentError carries the field's path beside the text, and main adds it to the JSON
        // error as "path" unless it is empty. Throwing here, ahead of SaveProfile, is what keeps
        // the output file unwritten when a field is wrong.
        throw DocumentError("nothing written: " + loaded.Describe(positionals[0]), badField);
    }
    if (const torvik::FileResult saved = torvik::SaveProfile(profile, positionals[1]); !saved) {
        throw CommandError("cannot write " + saved.Describe(positionals[1]));
    }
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
    // Too many macro events do not stop the command: the image is still printed, and the warning
    // stays on stderr, out of the hex dump.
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
    // The default record is saved just as CreateProfileRecord returns it, without passing through
    // a parser.
    if (const torvik::FileResult saved =
            torvik::SaveProfile(torvik::CreateProfileRecord(slot, ""), path);
        !saved) {
        throw CommandError("cannot write " + saved.Describe(path));
    }
    return kExitOk;
}

} // namespace torvikctl
