// The doctor's checks of the data folders: each writable, each file in it readable. Files are
// read as the program reads them, and none is changed or moved aside.

#include "DoctorChecks.h"
#include "macros/MacroSet.h"
#include "profiles/DataFile.h"
#include "profiles/ProfileFile.h"
#include "switching/ProgramSettings.h"
#include "switching/SwitchingRulesFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace torvikctl {

namespace {

// Why nothing can be written into folder, or nullopt when a file can: a trial file named as the
// program's own temporary files, so that one left by a kill is cleaned up at the next start. A
// folder not made yet counts as writable when the nearest one that is there is.
std::optional<std::string> Unwritable(const std::string& folder) {
    std::filesystem::path existing = folder;
    std::error_code error;
    while (!std::filesystem::exists(existing, error) && existing.has_relative_path()) {
        existing = existing.parent_path();
    }
    if (!std::filesystem::is_directory(existing, error)) {
        return existing.string() + " is not a folder";
    }
    std::string trial =
        (existing / (std::string(torvik::kTemporaryPrefix) + "doctor-XXXXXX")).string();
    const int fd = ::mkstemp(trial.data());
    if (fd < 0) {
        return "nothing can be written into " + existing.string() + ": " + std::strerror(errno);
    }
    ::close(fd);
    ::unlink(trial.c_str());
    return std::nullopt;
}

// The check's result from what was found: the folder's trouble first, then the damaged files.
CheckResult FolderResult(const char* name, const std::string& folder,
                         const std::vector<std::string>& refused, const std::string& readDetail,
                         const std::string& refusedHint) {
    if (const std::optional<std::string> trouble = Unwritable(folder)) {
        return {name, CheckStatus::Failed, *trouble,
                "make " + folder + " writable for this user: the program saves there"};
    }
    if (!refused.empty()) {
        std::string detail = "cannot be read: ";
        for (std::size_t i = 0; i < refused.size(); ++i) {
            detail += (i == 0 ? "" : "; ") + refused[i];
        }
        return {name, CheckStatus::Failed, detail, refusedHint};
    }
    return {name, CheckStatus::Ok, folder + " is writable; " + readDetail, ""};
}

} // namespace

CheckResult CheckProfileFiles(const std::string& folder) {
    std::vector<std::string> refused;
    int present = 0;
    for (int slot = 0; slot < torvik::kSlotCount; ++slot) {
        torvik::Profile profile = torvik::CreateProfileRecord(slot, folder);
        const torvik::FileResult read = torvik::LoadProfile(profile.filePath, profile);
        if (read) {
            ++present;
        } else if (read.status != torvik::FileResult::Status::Missing) {
            refused.push_back(read.Describe(profile.filePath));
        }
    }
    return FolderResult(
        "profiles", folder, refused,
        std::to_string(present) + " of " + std::to_string(torvik::kSlotCount) +
            " profile files read" +
            (present < torvik::kSlotCount ? ", the others start from "
                                            "their defaults"
                                          : ""),
        "the program starts these profiles from their defaults and its next Apply writes their "
        "files anew: move them away first to keep them");
}

CheckResult CheckMacroFiles(const std::string& folder) {
    std::vector<std::unique_ptr<torvik::CMacro>> macros;
    const std::vector<std::string> refused = torvik::ReadMacroFolder(folder, nullptr, macros);
    return FolderResult("macros", folder, refused, std::to_string(macros.size()) + " macros read",
                        "the program's next start keeps this folder as " + folder +
                            ".damaged and saves the macros it could read anew");
}

CheckResult CheckSettingsFiles(const std::string& folder) {
    const std::string path = folder + "/switching.conf";
    const torvik::SwitchingRulesLoad rules = torvik::ReadSwitchingRules(path);
    std::vector<std::string> refused;
    std::string detail = "no switching rules made yet";
    switch (rules.state) {
    case torvik::SwitchingFileState::Missing:
        break;
    case torvik::SwitchingFileState::Damaged:
    case torvik::SwitchingFileState::Unreadable:
        refused.push_back(rules.message);
        break;
    case torvik::SwitchingFileState::Newer:
        detail = rules.message;
        break;
    case torvik::SwitchingFileState::Read:
        detail = path + " read, " + std::to_string(rules.rules.rules.size()) + " rules";
        break;
    }
    const torvik::ProgramSettingsRead settings =
        torvik::ReadProgramSettings(folder + "/settings.conf");
    if (!settings.load.message.empty()) {
        refused.push_back(settings.load.message);
    }
    return FolderResult(
        "settings", folder, refused, detail,
        "the program uses no switching rules until the file is mended or new rules are "
        "made, and the settings' defaults until settings.conf is mended; its next "
        "start moves a damaged file aside to switching.conf.damaged or "
        "settings.conf.damaged");
}

} // namespace torvikctl
