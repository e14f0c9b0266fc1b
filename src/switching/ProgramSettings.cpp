/*
 * Reads and writes the settings as KEY=VALUE text. ReadProgramSettings fetches the bytes and
 * passes them to Parser, which takes them line by line and gives up at the first error, leaving
 * defaults and a message. LoadProgramSettings adds the step that changes the disk, moving a
 * damaged file aside. Saving goes the other way, from FormatProgramSettings to WriteWholeFile, and
 * carries the file's version number and unknown lines along so that a load and a save keep them.
 */
#include "switching/ProgramSettings.h"

#include "profiles/DataStream.h"
#include "profiles/Folders.h"
#include "switching/SwitchingRules.h"
#include "switching/TextLines.h"

#include <algorithm>
#include <optional>

namespace torvik {

namespace {

constexpr std::size_t kMaxKeptSettingLines = 100;

std::optional<bool> Switch(std::string_view value) {
    if (value == "true" || value == "false") {
        return value == "true";
    }
    return std::nullopt;
}

class Parser {
public:
    // Good for one text only, since result_ is moved out on return. The explicit moves are needed
    // because a member is not moved implicitly.
    ProgramSettingsParse Parse(std::string_view text) {
        if (text.size() > kMaxProgramSettingsBytes) {
            Fail(0,
                 "the file is longer than " + std::to_string(kMaxProgramSettingsBytes) + " bytes");
            return std::move(result_);
        }
        const bool whole = EachLine(text, [this](std::size_t number, std::string_view line) {
            lineNumber_ = number;
            return Line(Trimmed(line));
        });
        if (!whole) {
            return std::move(result_);
        }
        // Reached by a text of nothing but blank lines and comments; any other first line has
        // already been judged by Version.
        if (!versionSeen_) {
            Fail(0, "the file holds no version line");
        }
        return std::move(result_);
    }

private:
    // False once the text is found damaged.
    bool Line(std::string_view line) {
        if (!IsPlainText(line)) {
            return Fail(lineNumber_, "the line holds binary data, not text");
        }
        if (line.empty() || line.front() == '#') {
            return true;
        }
        // Only the first equals sign splits, so "a=b=c" has the key "a" and the value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Fail(lineNumber_, "the line is not KEY=VALUE");
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (!versionSeen_) {
            return Version(key, value);
        }
        if (key == "version") {
            return Fail(lineNumber_, "the version is given a second time");
        }
        // Points at the field to set, or is null for an unknown key. A known key given twice is
        // not an error; the later value wins.
        bool* known = key == "follow-in-background"     ? &result_.settings.followInBackground
                      : key == "notify-profile-changes" ? &result_.settings.notifyProfileChanges
                                                        : nullptr;
        if (known == nullptr) {
            // The 101st unknown line fails the whole text rather than being dropped, as a later
            // save would then lose it.
            if (result_.settings.keptLines.size() >= kMaxKeptSettingLines) {
                return Fail(lineNumber_,
                            "more than " + std::to_string(kMaxKeptSettingLines) + " unknown lines");
            }
            result_.settings.keptLines.emplace_back(line);
            return true;
        }
        const std::optional<bool> on = Switch(value);
        if (!on) {
            return Fail(lineNumber_, std::string(key) + " must be true or false");
        }
        *known = *on;
        return true;
    }

    bool Version(std::string_view key, std::string_view value) {
        // Accepts a single digit from 1 to 9; "0", "01" and "10" all become 0 and fail. A newer
        // version such as 2 is accepted and kept in fileVersion.
        const int version =
            value.size() == 1 && value[0] >= '1' && value[0] <= '9' ? value[0] - '0' : 0;
        if (key != "version" || version == 0) {
            return Fail(lineNumber_, "the file must start with version=" +
                                         std::to_string(kProgramSettingsVersion));
        }
        versionSeen_ = true;
        result_.settings.fileVersion = version;
        return true;
    }

    bool Fail(std::size_t line, std::string error) {
        // Throws away what earlier lines had set, so an error comes with defaults and never with
        // half-read settings. The result is false so that callers can return Fail(...) directly.
        result_ = {};
        result_.error = std::move(error);
        result_.errorLine = line;
        return false;
    }

    ProgramSettingsParse result_;
    bool versionSeen_ = false;
    std::size_t lineNumber_ = 0;
};

} // namespace

std::string ProgramSettingsPath() {
    return SettingsFolder() + "/settings.conf";
}

ProgramSettingsParse ParseProgramSettings(std::string_view text) {
    return Parser().Parse(text);
}

std::string FormatProgramSettings(const ProgramSettings& settings) {
    const auto line = [](const char* key, bool on) {
        return std::string(key) + (on ? "=true\n" : "=false\n");
    };
    std::string text = "# TORVIK Config's settings.\n";
    // Must precede every other setting, because the parser accepts nothing but blank lines and
    // comments before it.
    text += "version=" + std::to_string(settings.fileVersion) + "\n";
    text += line("follow-in-background", settings.followInBackground);
    text += line("notify-profile-changes", settings.notifyProfileChanges);
    for (const std::string& kept : settings.keptLines) {
        text += kept + "\n";
    }
    return text;
}

ProgramSettingsRead ReadProgramSettings(const std::string& path) {
    ProgramSettingsRead result;
    std::vector<std::uint8_t> bytes;
    const FileResult read = ReadDataFile(path, kMaxProgramSettingsBytes, bytes);
    // A missing file is no error: the defaults go back with an empty message.
    if (read.status == FileResult::Status::Missing) {
        return result;
    }
    ProgramSettingsParse parse;
    // An oversized file counts as damaged, like one that fails to parse, and so will be moved
    // aside by LoadProgramSettings.
    if (read.status == FileResult::Status::TooLarge) {
        parse.error =
            "the file is longer than " + std::to_string(kMaxProgramSettingsBytes) + " bytes";
    } else if (!read) {
        // Returns with damaged still false, so a file that merely could not be read stays in its
        // place.
        result.load.message =
            "cannot read " + read.Describe(path) + "; the settings' defaults are in use";
        return result;
    } else {
        // The view borrows bytes only during the call; the parsed settings hold their own strings.
        parse = ParseProgramSettings(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    if (parse.error.empty()) {
        result.load.settings = std::move(parse.settings);
        return result;
    }
    result.damaged = true;
    result.load.message =
        path + (parse.errorLine == 0 ? "" : ", line " + std::to_string(parse.errorLine)) + ": " +
        parse.error + ". The settings' defaults are in use";
    return result;
}

ProgramSettingsLoad LoadProgramSettings(const std::string& path) {
    ProgramSettingsRead read = ReadProgramSettings(path);
    if (read.damaged) {
        const std::string aside = KeepAside(path);
        read.load.message +=
            "; " + (aside.empty()
                        ? "the file could not be moved aside, so the next save replaces it"
                        : "the file was kept as " + aside);
    }
    return read.load;
}

FileResult SaveProgramSettings(const std::string& path, const ProgramSettings& settings) {
    const std::string text = FormatProgramSettings(settings);
    return WriteWholeFile(path, DataStream(std::vector<std::uint8_t>(text.begin(), text.end())));
}

} // namespace torvik
