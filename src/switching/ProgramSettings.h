#pragma once

#include "profiles/DataFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvik {

// The program's own settings, beside the switching rules, in a text file the user may also edit:
//
//   version=1
//   follow-in-background=false
//   notify-profile-changes=false
//
// "version" comes first; blank lines and lines starting with "#" are skipped (and not written
// back); keys this version does not know are kept and written back in their order.
struct ProgramSettings {
    // The active-profile poll runs also while the window is hidden or behind others.
    bool followInBackground = false;
    // A desktop notification for each profile switch not made in the window.
    bool notifyProfileChanges = false;
    int fileVersion = 1;
    std::vector<std::string> keptLines;

    bool operator==(const ProgramSettings&) const = default;
};

inline constexpr int kProgramSettingsVersion = 1;
inline constexpr std::size_t kMaxProgramSettingsBytes = 64 * 1024;

// SettingsFolder() + "/settings.conf".
std::string ProgramSettingsPath();

struct ProgramSettingsParse {
    ProgramSettings settings;  // the defaults when the text is damaged
    std::string error;         // empty when the text was understood
    std::size_t errorLine = 0; // 1-based; 0 when the error is about the whole text
};

ProgramSettingsParse ParseProgramSettings(std::string_view text);
std::string FormatProgramSettings(const ProgramSettings& settings);

struct ProgramSettingsLoad {
    ProgramSettings settings;
    // For the user, naming the file: a damaged file (moved aside to path + ".damaged", then
    // ".damaged.2" and on, never replacing one) or one that could not be read. Empty when the
    // file was read or is missing.
    std::string message;
};

// Reads the file and leaves it where it is, whatever it holds: message tells a damaged or
// unreadable file (damaged true for the former), empty when it was read or is missing.
struct ProgramSettingsRead {
    ProgramSettingsLoad load;
    bool damaged = false;
};
ProgramSettingsRead ReadProgramSettings(const std::string& path);
// Reads the file; a damaged one is moved aside.
ProgramSettingsLoad LoadProgramSettings(const std::string& path);
// Replaces path only once the new file is completely on disk; not Done, with the reason, when
// any step fails, the old file then untouched.
FileResult SaveProgramSettings(const std::string& path, const ProgramSettings& settings);

} // namespace torvik
