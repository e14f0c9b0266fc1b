#pragma once

#include "profiles/DataFile.h"
#include "switching/SwitchingRules.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace torvik {

// The rules live in a text file the user may also edit:
//
//   version=1
//   enabled=true
//   fallback=none
//   rule=2 firefox
//   rule=4 Steam Game
//
// "version" comes first; "fallback" is "none" or a profile 1..5; each "rule" is a profile and
// the application, which is the rest of the line. Blank lines and lines starting with "#" are
// skipped (and not written back); keys this version does not know are kept and written back in
// their order.
inline constexpr int kSwitchingFileVersion = 1;
inline constexpr std::size_t kMaxSwitchingFileBytes = 1 << 20;
inline constexpr std::size_t kMaxSwitchingLineBytes = 1024;
inline constexpr std::size_t kMaxKeptLines = 100;

// SettingsFolder() + "/switching.conf".
std::string SwitchingRulesPath();

struct SwitchingRulesParse {
    SwitchingRules rules;      // empty (the defaults) when the text is damaged
    std::string error;         // what is wrong; empty when the text was understood
    std::size_t errorLine = 0; // 1-based; 0 when the error is about the whole text
};

// Reads rules from the file's text. Never reads past text; a damaged text gives the defaults
// and the first fault found. A text of a newer version keeps what this version does not
// understand in rules.keptLines.
SwitchingRulesParse ParseSwitchingRules(std::string_view text);
std::string FormatSwitchingRules(const SwitchingRules& rules);

enum class SwitchingFileState {
    Read,
    Missing,    // no file yet: the defaults, and nothing to tell
    Newer,      // read as far as understood; what is not understood is kept for the next save
    Damaged,    // the defaults; the file was moved aside (see message)
    Unreadable, // the defaults; the file stays where it is
};

struct SwitchingRulesLoad {
    SwitchingRules rules;
    SwitchingFileState state = SwitchingFileState::Missing;
    std::string message; // for the user, naming the file (and the line); empty for Read, Missing
};

// Loads the rules of path. A damaged file is renamed to path + ".damaged" (".damaged.2" and so
// on when that exists, never replacing a file), so the next save does not overwrite it.
SwitchingRulesLoad LoadSwitchingRules(const std::string& path);
// Reads the rules of path as LoadSwitchingRules does, changing no file: a damaged file stays where
// it is, and the message names only the fault (the file and the line).
SwitchingRulesLoad ReadSwitchingRules(const std::string& path);

// Writes the rules to path, creating missing folders. The file is replaced only once the new one
// is completely on disk. Not Done, with the reason, when any step fails; the old file is then
// untouched.
FileResult SaveSwitchingRules(const std::string& path, const SwitchingRules& rules);

} // namespace torvik
