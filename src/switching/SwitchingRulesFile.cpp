/*
 * Turns the text of the switching rules into SwitchingRules and back, and carries it to and from
 * disk. ReadSwitchingRules fetches the bytes and hands them to ParseSwitchingRules, whose Parser
 * takes them line by line and stops at the first fault; the outcome becomes a file state and a
 * message for the user. LoadSwitchingRules adds the one step that touches a damaged file, moving
 * it aside. Saving runs the other way, through FormatSwitchingRules.
 */
#include "switching/SwitchingRulesFile.h"

#include "profiles/DataStream.h"
#include "profiles/Folders.h"
#include "switching/TextLines.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace torvik {

namespace {

// A whole number without sign or blanks.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a minus sign for an int and stops at the first character that is no digit,
    // so both need a test of their own: "12x" leaves end at the x and is refused. Emptiness is
    // tested first, which keeps text[0] within bounds.
    if (text.empty() || text[0] == '-' || error != std::errc() ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> SwitchProfile(std::string_view text) {
    const std::optional<int> profile = WholeNumber(text);
    return profile && IsSwitchProfile(*profile) ? profile : std::nullopt;
}

std::string TooLongError() {
    return "the file is longer than " + std::to_string(kMaxSwitchingFileBytes) + " bytes";
}

// Works once: Parse moves result_ out, so each text needs a new Parser. The version line has to
// come before all others that hold data, since Keep judges a line by it.
class Parser {
public:
    SwitchingRulesParse Parse(std::string_view text) {
        if (text.size() > kMaxSwitchingFileBytes) {
            Fail(0, TooLongError());
            return std::move(result_);
        }
        const bool whole = EachLine(text, [this](std::size_t number, std::string_view line) {
            lineNumber_ = number;
            return Line(line);
        });
        if (!whole) {
            return std::move(result_);
        }
        // Reached with a text that is empty or holds only blank lines and comments, since Line
        // refuses any other start.
        if (!version_) {
            Fail(0, "the file holds no version line");
        }
        return std::move(result_);
    }

private:
    // False once the text is found damaged.
    bool Line(std::string_view raw) {
        if (raw.size() > kMaxSwitchingLineBytes) {
            return Fail(lineNumber_, "the line is longer than " +
                                         std::to_string(kMaxSwitchingLineBytes) + " bytes");
        }
        const std::string_view line = Trimmed(raw);
        if (!IsPlainText(line)) {
            return Fail(lineNumber_, "the line holds binary data, not text");
        }
        if (line.empty() || line.front() == '#') {
            return true;
        }
        const std::size_t equals = line.find('=');
        // Only the first "=" splits the line, so "rule=2 a=b" gives the value "2 a=b". Without
        // one, equals is npos and min makes the whole line the key.
        const std::string_view key = Trimmed(line.substr(0, std::min(equals, line.size())));
        const std::string_view value = equals == std::string_view::npos
                                           ? std::string_view()
                                           : Trimmed(line.substr(equals + 1));
        if (!version_) {
            return Version(key, value, equals != std::string_view::npos);
        }
        if (key == "version") {
            return Fail(lineNumber_, "the version is given a second time");
        }
        if (equals == std::string_view::npos) {
            return Keep(line, "the line is not KEY=VALUE");
        }
        if (key == "enabled") {
            if (value != "true" && value != "false") {
                return Keep(line, "enabled must be true or false");
            }
            result_.rules.enabled = value == "true";
        } else if (key == "fallback") {
            const std::optional<int> profile = SwitchProfile(value);
            if (value != "none" && !profile) {
                return Keep(line, "fallback must be none or a profile from 1 to 5");
            }
            // "none" is no number, so profile is nullopt here and clears a fallback set by an
            // earlier line.
            result_.rules.fallback = profile;
        } else if (key == "rule") {
            return Rule(line, value);
        } else {
            return Keep(line, {});
        }
        return true;
    }

    bool Version(std::string_view key, std::string_view value, bool hasValue) {
        if (key != "version" || !hasValue) {
            return Fail(lineNumber_, "the file must start with version=" +
                                         std::to_string(kSwitchingFileVersion));
        }
        const std::optional<int> version = WholeNumber(value);
        if (!version || *version < 1) {
            return Fail(lineNumber_, "the version must be a whole number from 1");
        }
        version_ = version;
        result_.rules.fileVersion = *version;
        return true;
    }

    bool Rule(std::string_view line, std::string_view value) {
        const std::size_t blank = value.find_first_of(" \t");
        // For "4 Steam Game" blank is 1: the profile is "4" and the rest, trimmed, is "Steam
        // Game". A lone "4" has a valid profile but no blank, and goes to Keep.
        const std::optional<int> profile = SwitchProfile(value.substr(0, blank));
        if (!profile || blank == std::string_view::npos) {
            return Keep(line, "a rule is PROFILE APPLICATION, with a profile from 1 to 5");
        }
        const std::string_view application = Trimmed(value.substr(blank));
        if (application.size() > kMaxApplicationNameBytes) {
            return Keep(line, "the application's name is longer than " +
                                  std::to_string(kMaxApplicationNameBytes) + " bytes");
        }
        // Profile, length and characters are checked by now, and the name is not empty because
        // value has no blanks at its end, so the limit is the only reason left for Add to refuse.
        // A second rule for the same application replaces the first one's profile.
        if (!result_.rules.Add({std::string(application), *profile})) {
            return Fail(lineNumber_, "more than " + std::to_string(kMaxSwitchingRules) + " rules");
        }
        return true;
    }

    // A line this version does not understand: damage in a file of this version; kept as it is
    // in a file of a newer one. A fault of "" is an unknown key, kept in either.
    bool Keep(std::string_view line, const std::string& fault) {
        // "rule=9 firefox" ends the parse in a file of version 1, while in one of version 2 it
        // lands in keptLines. version_ is set by now, since Line lets no other data through before
        // it.
        if (!fault.empty() && *version_ <= kSwitchingFileVersion) {
            return Fail(lineNumber_, fault);
        }
        if (result_.rules.keptLines.size() >= kMaxKeptLines) {
            return Fail(lineNumber_,
                        "more than " + std::to_string(kMaxKeptLines) + " unknown lines");
        }
        result_.rules.keptLines.emplace_back(line);
        return true;
    }

    bool Fail(std::size_t line, std::string error) {
        // Drops the rules read so far, so a damaged text yields the defaults and never half of its
        // rules. The false returned below is what makes EachLine stop.
        result_ = {};
        result_.error = std::move(error);
        result_.errorLine = line;
        return false;
    }

    SwitchingRulesParse result_;
    std::optional<int> version_;
    std::size_t lineNumber_ = 0;
};

std::string Describe(const std::string& path, const SwitchingRulesParse& parse) {
    if (parse.errorLine == 0) {
        return path + ": " + parse.error;
    }
    return path + ", line " + std::to_string(parse.errorLine) + ": " + parse.error;
}

} // namespace

std::string SwitchingRulesPath() {
    return SettingsFolder() + "/switching.conf";
}

SwitchingRulesParse ParseSwitchingRules(std::string_view text) {
    return Parser().Parse(text);
}

// The version goes first because the Parser refuses any other start, and it is the number read,
// not this program's own: marked as version 1, a kept line such as "rule=9 firefox" would count as
// damage at the next read. The two comment lines don't pile up, since the Parser drops comments.
std::string FormatSwitchingRules(const SwitchingRules& rules) {
    std::string text = "# TORVIK Config: the profile each application gets when its window comes "
                       "to the front.\n# rule=PROFILE APPLICATION, the application being an app "
                       "id, a window class or a program.\n";
    text += "version=" + std::to_string(rules.fileVersion) + "\n";
    text += std::string("enabled=") + (rules.enabled ? "true" : "false") + "\n";
    text += "fallback=" + (rules.fallback ? std::to_string(*rules.fallback) : "none") + "\n";
    for (const std::string& line : rules.keptLines) {
        text += line + "\n";
    }
    for (const SwitchingRule& rule : rules.rules) {
        text += "rule=" + std::to_string(rule.profile) + " " + rule.application + "\n";
    }
    return text;
}

SwitchingRulesLoad ReadSwitchingRules(const std::string& path) {
    SwitchingRulesLoad load;
    std::vector<std::uint8_t> bytes;
    const FileResult read = ReadDataFile(path, kMaxSwitchingFileBytes, bytes);
    if (read.status == FileResult::Status::Missing) {
        load.state = SwitchingFileState::Missing;
        return load;
    }
    // A file that is too large passes this test and ends up Damaged instead of Unreadable, so
    // LoadSwitchingRules moves it aside.
    if (!read && read.status != FileResult::Status::TooLarge) {
        load.state = SwitchingFileState::Unreadable;
        load.message = "cannot read " + read.Describe(path) + "; no rules are in use";
        return load;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    SwitchingRulesParse parse = ParseSwitchingRules(text);
    // Whatever the parser made of the bytes at hand, the size is the fault to report, and it
    // concerns the whole file.
    if (!read) {
        parse.error = TooLongError();
        parse.errorLine = 0;
    }
    if (!parse.error.empty()) {
        load.state = SwitchingFileState::Damaged;
        load.message = Describe(path, parse);
        return load;
    }
    load.rules = std::move(parse.rules);
    load.state = SwitchingFileState::Read;
    if (load.rules.fileVersion > kSwitchingFileVersion) {
        load.state = SwitchingFileState::Newer;
        load.message = path + " was written by a newer version of this program (file version " +
                       std::to_string(load.rules.fileVersion) +
                       "); what this version does not understand is kept as it is";
    }
    return load;
}

SwitchingRulesLoad LoadSwitchingRules(const std::string& path) {
    SwitchingRulesLoad load = ReadSwitchingRules(path);
    if (load.state == SwitchingFileState::Damaged) {
        // An empty result means that the move failed; the state stays Damaged in both cases, and
        // only the message differs.
        const std::string aside = KeepAside(path);
        load.message += ". No rules are in use; " +
                        (aside.empty() ? std::string("the file could not be moved aside, so the "
                                                     "next save replaces it")
                                       : "the file was kept as " + aside);
    }
    return load;
}

FileResult SaveSwitchingRules(const std::string& path, const SwitchingRules& rules) {
    const std::string text = FormatSwitchingRules(rules);
    return WriteWholeFile(path, DataStream(std::vector<std::uint8_t>(text.begin(), text.end())));
}

} // namespace torvik
