#pragma once

// The simulator's control commands: what "torvik-sim ctl" sends as text and the simulator
// carries out on its mouse, and the texts of their replies.

#include "device/HexDump.h"
#include "device/HidTransport.h"
#include "sim/VirtualMouse.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvik {

struct SimControlCommand {
    enum class Kind : std::uint8_t {
        Plug,
        Unplug,
        UnplugAfter,        // count: transfers
        PressProfileButton, //
        SetSurface,         // value: quality 0..255
        Busy,               // count: busy answers
        Fail,               // count: transfers, error: how they fail
        Late,               // value: delay in ms, count: transfers (negative: every one)
        Firmware,           // value: version in hundredths
        Status,
        Dump, // count: slot 0..4
    };
    Kind kind = Kind::Status;
    int count = 0;
    unsigned value = 0;
    TransportError error = TransportError::None;
    bool operator==(const SimControlCommand&) const = default;
};

// The command of a command line's words, e.g. {"fail", "2", "crc"}; nullopt with a one-line
// reason for an unknown command or a bad argument.
std::optional<SimControlCommand> ParseSimControl(const std::vector<std::string>& words,
                                                 std::string& error);
// Carries the command out on the mouse; the text to print (empty for the commands that only act).
std::string ApplySimControl(VirtualMouse& mouse, const SimControlCommand& command);
// Words separated by spaces or tabs.
std::vector<std::string> SplitWords(std::string_view text);
// One line per command with its arguments, for --help.
std::string SimControlUsage();

// What "status" reports: "plugged yes|no", "active N" and "firmware N", one a line.
struct SimStatus {
    bool plugged = false;
    int activeSlot = 0;
    unsigned firmware = 0;
    bool operator==(const SimStatus&) const = default;
};
std::string FormatSimStatus(const SimStatus& status);
std::optional<SimStatus> ParseSimStatus(std::string_view text);

} // namespace torvik
