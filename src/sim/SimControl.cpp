/*
 * Turns the words of a control command into a checked SimControlCommand, carries it out on the
 * virtual mouse, and converts the status reply between struct and text. kCommands drives name
 * lookup, argument count and usage text, so a new command starts there and then needs a case in
 * ApplySimControl. ParseSimControl makes the range checks that ApplySimControl's casts and image
 * index rely on. FormatSimStatus and ParseSimStatus must agree on the same three keys.
 */
#include "sim/SimControl.h"

#include "profiles/Profile.h"

#include <charconv>
#include <climits>
#include <cstdio>

namespace torvik {

namespace {

using Kind = SimControlCommand::Kind;

struct Syntax {
    const char* name;
    Kind kind;
    const char* arguments; // for the usage text and the argument count
    int argumentCount;
};

// Names must be unique, since the lookup in ParseSimControl goes on after a match and a later
// duplicate would win. The arguments start with a space because the usage texts append them
// straight to the name.
constexpr Syntax kCommands[] = {
    {"plug", Kind::Plug, "", 0},
    {"unplug", Kind::Unplug, "", 0},
    {"unplug-after", Kind::UnplugAfter, " N", 1},
    {"press-profile-button", Kind::PressProfileButton, "", 0},
    {"set-surface", Kind::SetSurface, " Q", 1},
    {"busy", Kind::Busy, " N", 1},
    {"fail", Kind::Fail, " N KIND", 2},
    {"late", Kind::Late, " MS N|all", 2},
    {"firmware", Kind::Firmware, " N", 1},
    {"status", Kind::Status, "", 0},
    {"dump", Kind::Dump, " SLOT", 1},
};

// The digits must make up the whole text. Unsigned from_chars accepts no sign and no leading
// space, so "-1", "+1" and "4x" give nullopt, as do empty text, a number too large for unsigned
// and one above max.
std::optional<unsigned> ParseNumber(const std::string& text, unsigned max) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseYesNo(std::string_view text) {
    if (text == "yes") {
        return true;
    }
    if (text == "no") {
        return false;
    }
    return std::nullopt;
}

} // namespace

std::optional<SimControlCommand> ParseSimControl(const std::vector<std::string>& words,
                                                 std::string& error) {
    if (words.empty()) {
        error = "no command";
        return std::nullopt;
    }
    const Syntax* syntax = nullptr;
    for (const Syntax& candidate : kCommands) {
        if (words[0] == candidate.name) {
            syntax = &candidate;
        }
    }
    if (syntax == nullptr) {
        error = "unknown command '" + words[0] + "'";
        return std::nullopt;
    }
    // The command name is not an argument, hence the minus one: "fail 2" has one where two are due
    // and gets "usage: fail N KIND". Past this check words[1] and words[2] exist for the commands
    // that declare them.
    if (static_cast<int>(words.size()) - 1 != syntax->argumentCount) {
        error = std::string("usage: ") + syntax->name + syntax->arguments;
        return std::nullopt;
    }
    SimControlCommand command;
    command.kind = syntax->kind;
    const auto number = [&](unsigned max, const char* what) -> std::optional<unsigned> {
        std::optional<unsigned> value = ParseNumber(words[1], max);
        if (!value) {
            error = std::string(syntax->name) + " takes " + what + ", not '" + words[1] + "'";
        }
        return value;
    };
    // Starts out holding a number, so commands without a numeric argument pass the check after the
    // switch.
    std::optional<unsigned> value = 0u;
    switch (command.kind) {
    case Kind::UnplugAfter:
    case Kind::Busy:
    case Kind::Fail:
        value = number(INT_MAX, "a count");
        command.count = static_cast<int>(value.value_or(0));
        break;
    case Kind::Dump:
        // ApplySimControl indexes the images with this count and does not check it again.
        value = number(kSlotCount - 1, "a slot from 0 to 4");
        command.count = static_cast<int>(value.value_or(0));
        break;
    case Kind::SetSurface:
        value = number(UINT8_MAX, "a quality from 0 to 255");
        command.value = value.value_or(0);
        break;
    case Kind::Firmware:
        value = number(UINT16_MAX, "a version in hundredths (0 to 65535)");
        command.value = value.value_or(0);
        break;
    case Kind::Late:
        value = number(INT_MAX, "a delay in milliseconds");
        command.value = value.value_or(0);
        break;
    default:
        break;
    }
    if (!value) {
        return std::nullopt;
    }
    if (command.kind == Kind::Fail) {
        // "none" would make the failed transfers succeed.
        if (!ParseTransportError(words[2], command.error) ||
            command.error == TransportError::None) {
            error = "unknown error kind '" + words[2] + "'";
            return std::nullopt;
        }
    }
    // A typed count is 0 or more, while a negative one stands for every transfer, so that takes
    // the word: "late 50 3" gives value 50 and count 3, "late 50 all" gives value 50 and
    // kEveryTransfer.
    if (command.kind == Kind::Late) {
        if (words[2] == "all") {
            command.count = VirtualMouse::kEveryTransfer;
        } else if (const std::optional<unsigned> count = ParseNumber(words[2], INT_MAX)) {
            command.count = static_cast<int>(*count);
        } else {
            error = "late takes a count or 'all', not '" + words[2] + "'";
            return std::nullopt;
        }
    }
    return command;
}

// Expects a command within ParseSimControl's limits: the casts to 8 and 16 bits would silently cut
// larger values, a quality of 256 to 0 for instance. Commands that only act break out to the empty
// string at the end.
std::string ApplySimControl(VirtualMouse& mouse, const SimControlCommand& command) {
    switch (command.kind) {
    case Kind::Plug:
        mouse.Plug();
        break;
    case Kind::Unplug:
        mouse.Unplug();
        break;
    case Kind::UnplugAfter:
        mouse.UnplugAfter(command.count);
        break;
    case Kind::PressProfileButton:
        mouse.PressProfileButton();
        break;
    case Kind::SetSurface:
        mouse.SetSurfaceQuality(static_cast<std::uint8_t>(command.value));
        break;
    case Kind::Busy:
        mouse.AnswerBusy(command.count);
        break;
    case Kind::Fail:
        mouse.FailTransfers(command.count, command.error);
        break;
    case Kind::Firmware:
        mouse.SetFirmwareVersion(static_cast<std::uint16_t>(command.value));
        break;
    case Kind::Late:
        mouse.AnswerLate(std::chrono::milliseconds(command.value), command.count);
        break;
    case Kind::Status: {
        const VirtualMouse::Memory memory = mouse.GetMemory();
        return FormatSimStatus({mouse.Plugged(), memory.activeSlot, mouse.FirmwareVersion()});
    }
    case Kind::Dump:
        return FormatHexDump(mouse.GetMemory().images[static_cast<std::size_t>(command.count)]);
    }
    return {};
}

// Runs of separators count as one, and blank text gives an empty vector. A newline is not a
// separator, which is why ParseSimStatus cuts its text into lines first.
std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t begin = text.find_first_not_of(" \t", start);
        if (begin == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(text.find_first_of(" \t", begin), text.size());
        words.emplace_back(text.substr(begin, end - begin));
        start = end;
    }
    return words;
}

std::string SimControlUsage() {
    std::string usage;
    for (const Syntax& syntax : kCommands) {
        usage += std::string("  ") + syntax.name + syntax.arguments + "\n";
    }
    return usage;
}

std::string FormatSimStatus(const SimStatus& status) {
    return std::string("plugged ") + (status.plugged ? "yes" : "no") + "\nactive " +
           std::to_string(status.activeSlot) + "\nfirmware " + std::to_string(status.firmware) +
           "\n";
}

// Accepts the three lines in any order, but each must hold exactly two words, so a blank line or
// an unknown key fails the whole text. For a repeated key the last line decides, both its value
// and whether it was valid.
std::optional<SimStatus> ParseSimStatus(std::string_view text) {
    SimStatus status;
    bool plugged = false;
    bool active = false;
    bool firmware = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::vector<std::string> words = SplitWords(text.substr(0, end));
        // Skips the newline as well; the clamp covers a last line without one, where end + 1 would
        // lie past the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (words.size() != 2) {
            return std::nullopt;
        }
        if (words[0] == "plugged") {
            const std::optional<bool> yes = ParseYesNo(words[1]);
            plugged = yes.has_value();
            status.plugged = yes.value_or(false);
        } else if (words[0] == "active") {
            const std::optional<unsigned> slot = ParseNumber(words[1], kSlotCount - 1);
            active = slot.has_value();
            status.activeSlot = static_cast<int>(slot.value_or(0));
        } else if (words[0] == "firmware") {
            const std::optional<unsigned> version = ParseNumber(words[1], UINT16_MAX);
            firmware = version.has_value();
            status.firmware = version.value_or(0);
        } else {
            return std::nullopt;
        }
    }
    // Catches missing lines as well as bad values, so empty text fails here too.
    if (!plugged || !active || !firmware) {
        return std::nullopt;
    }
    return status;
}

} // namespace torvik
