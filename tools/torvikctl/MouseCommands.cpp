/*
 * Carries out the commands that talk with the mouse: reading its firmware version and active slot,
 * selecting a slot, writing one or five profiles, and measuring the surface. Each command parses
 * its arguments and reads its files first, then opens the mouse, runs the exchange and prints.
 * Opening and exchange failures leave as exceptions with a message for the user, while apply
 * gathers the failures of single slots and goes on. The connection lives as long as the command's
 * local Mouse object.
 */
#include "MouseCommands.h"

#include "CommandLine.h"
#include "JsonOutput.h"
#include "ProfileCommands.h"
#include "device/Clock.h"
#include "device/ConfigImage.h"
#include "device/DeviceCommands.h"
#include "device/DeviceTiming.h"
#include "device/Reports.h"
#include "platform/DeviceSelection.h"
#include "profiles/Folders.h"
#include "profiles/TextEncoding.h"

#include <QJsonArray>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace torvikctl {

namespace {

using torvik::CommandStatus::Done;
using torvik::CommandStatus::Rejected;

// The mouse, opened through the chosen backend; throws with a user-facing message when it
// cannot be reached.
class Mouse {
public:
    // A device text that cannot be understood is a usage error; a mouse that is absent or cannot
    // be opened is a command error. Once the constructor returns, the link is open, so the
    // commands need no check of their own.
    explicit Mouse(const std::optional<std::string>& device) {
        const std::optional<torvik::DeviceSelection> selection =
            torvik::DeviceSelection::Choose(device);
        if (!selection) {
            throw UsageError("--device takes " + std::string(torvik::kDeviceSelectionHelp));
        }
        backend_ = selection->MakeBackend();
        link_ = std::make_unique<torvik::DeviceLink>(*backend_, clock_);
        if (link_->OpenDevice()) {
            return;
        }
        // Only the not-found case depends on how the mouse was chosen, so its text is made here
        // from the selection; for other failures the link knows the reason.
        if (link_->LastOpenStatus() == torvik::OpenStatus::NotFound) {
            throw CommandError(NotFoundText(*selection));
        }
        throw CommandError(link_->LastOpenFailureText());
    }

    torvik::DeviceLink& Link() { return *link_; }
    torvik::Clock& GetClock() { return clock_; }

private:
    // Names the place that was searched: the socket for a simulator, the node when one was given.
    // With neither, the search was not tied to a place, and the short text is used.
    static std::string NotFoundText(const torvik::DeviceSelection& selection) {
        if (selection.kind == torvik::DeviceSelection::Kind::Simulator) {
            return "TORVIK mouse not found (no plugged-in simulator at " + selection.socketPath +
                   ")";
        }
        if (!selection.node.empty()) {
            return "TORVIK mouse not found at " + selection.node +
                   " (no such node, or not the mouse's configuration interface)";
        }
        return "TORVIK mouse not found";
    }

    // The order matters: the link is built on the backend and the clock, and members are destroyed
    // in reverse, so the link goes first while both still exist.
    torvik::SystemClock clock_;
    std::unique_ptr<torvik::DeviceBackend> backend_;
    std::unique_ptr<torvik::DeviceLink> link_;
};

// Another program's surface analysis held the mouse longer than a command waits for it.
constexpr const char* kMeasuringText =
    "the mouse is measuring its surface for another program; try again once that analysis is done";

// Turns any status but Done into an exception. The status alone does not tell why an exchange
// failed, so the link is asked; it must be the link the exchange just ran on, and no other
// exchange may come between. "what" names the step for the message.
void Require(std::uint8_t status, const std::string& what, const torvik::DeviceLink& link) {
    if (status != Done) {
        // Asked first because a running analysis needs different advice, to wait, than a failed
        // exchange.
        if (link.MeasuredElsewhere()) {
            throw CommandError(kMeasuringText);
        }
        throw CommandError(torvik::ExchangeFailureText(link, what));
    }
}

// Takes the whole text as a decimal number. "3" gives 3; "5", "-1", "3x", " 3" and an empty text
// are refused, as from_chars skips no spaces and the end must be reached. The range check comes
// before the cast to a byte, where 256 would turn into 0.
std::uint8_t SlotArgument(const std::string& text) {
    int slot = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), slot);
    if (error != std::errc() || end != text.data() + text.size() || slot < 0 ||
        slot >= torvik::kSlotCount) {
        throw UsageError("a slot is a number from 0 to 4, not '" + text + "'");
    }
    return static_cast<std::uint8_t>(slot);
}

// For the Rejected status of a profile write: gives the number of macro events next to the limit,
// so the user sees how many have to go.
std::string RejectedMessage(const torvik::Profile& profile) {
    return "too many macro events: the macros of '" + torvik::Utf16ToUtf8(profile.name) +
           "' hold " + std::to_string(torvik::SentMacroEventCount(profile)) +
           ", the mouse takes at most " + std::to_string(torvik::kMaxSentMacroEvents);
}

// Returns true when help was asked for; the caller then adds the option texts that apply to it and
// returns before its positionals are checked, so help needs no SLOT or file.
bool ShowHelp(const Arguments& args, const char* text) {
    if (args.Help()) {
        std::cout << text;
    }
    return args.Help();
}

constexpr const char* kDeviceOptionHelp =
    "  --device hidraw[:NODE]|sim:PATH\n"
    "                             the mouse (at that hidraw node only), or torvik-sim\n"
    "                             serving on PATH (default: $TORVIK_DEVICE, else hidraw)\n";
// Printed just by the commands that accept the flag; select and write leave it out.
constexpr const char* kJsonOptionHelp =
    "  --json                     one JSON object on one line instead (keys in the README)\n";

} // namespace

int InfoCommand(const std::vector<std::string>& rawArgs, const std::optional<std::string>& device) {
    const Arguments args(rawArgs, {}, {kJsonFlag});
    if (ShowHelp(args, "usage: torvikctl info [--device D] [--json]\n\nPrints the mouse's firmware "
                       "version and whether it is out of date.\n\n")) {
        std::cout << kDeviceOptionHelp << kJsonOptionHelp;
        return kExitOk;
    }
    args.Positionals(0, 0);
    Mouse mouse(device);
    std::uint16_t version = 0;
    // The version is used after Require has returned, so the starting 0 cannot be printed as a
    // real version when the read fails.
    Require(torvik::ReadDeviceInfo(mouse.Link(), version), "reading the firmware version",
            mouse.Link());
    if (args.Flag(kJsonFlag)) {
        PrintJson({{"firmware", QString::fromStdString(torvik::FirmwareVersionText(version))},
                   {"outOfDate", torvik::IsFirmwareOutOfDate(version)},
                   {"minimumFirmware", QString::fromStdString(torvik::FirmwareVersionText(
                                           torvik::kMinimumFirmwareVersion))}});
        return kExitOk;
    }
    // The text line grows in parts: the version, the remark when it is out of date, then the line
    // end. An old firmware is a finding and not a failure, so the exit code stays kExitOk.
    std::cout << "firmware " << torvik::FirmwareVersionText(version);
    if (torvik::IsFirmwareOutOfDate(version)) {
        std::cout << " (out of date: "
                  << torvik::FirmwareVersionText(torvik::kMinimumFirmwareVersion)
                  << " or later is needed)";
    }
    std::cout << "\n";
    return kExitOk;
}

int ActiveCommand(const std::vector<std::string>& rawArgs,
                  const std::optional<std::string>& device) {
    const Arguments args(rawArgs, {}, {kJsonFlag});
    if (ShowHelp(args,
                 "usage: torvikctl active [--device D] [--json]\n\nPrints the slot (0..4) of the "
                 "profile the mouse runs.\n\n")) {
        std::cout << kDeviceOptionHelp << kJsonOptionHelp;
        return kExitOk;
    }
    args.Positionals(0, 0);
    Mouse mouse(device);
    std::uint8_t slot = 0;
    Require(torvik::ReadActiveProfile(mouse.Link(), slot), "reading the active profile",
            mouse.Link());
    if (args.Flag(kJsonFlag)) {
        // Slots count from 0 and profiles from 1, so slot 2 is reported as profile 3. The text
        // form prints the bare slot number, which select accepts as its argument.
        PrintJson({{"slot", int(slot)}, {"profile", int(slot) + 1}});
    } else {
        // The cast is needed: a std::uint8_t goes to the stream as a character, so slot 3 would
        // come out as a control character instead of "3".
        std::cout << int(slot) << "\n";
    }
    return kExitOk;
}

int SelectCommand(const std::vector<std::string>& rawArgs,
                  const std::optional<std::string>& device) {
    const Arguments args(rawArgs, {});
    if (ShowHelp(args,
                 "usage: torvikctl select SLOT [--device D]\n\nMakes the profile in SLOT (0..4) "
                 "the active one.\n\n")) {
        std::cout << kDeviceOptionHelp;
        return kExitOk;
    }
    // Parsed before the mouse is opened, so a mistyped slot is reported even with no mouse plugged
    // in.
    const std::uint8_t slot = SlotArgument(args.Positionals(1, 1)[0]);
    Mouse mouse(device);
    Require(torvik::SelectProfile(mouse.Link(), slot), "selecting the profile", mouse.Link());
    return kExitOk;
}

int WriteCommand(const std::vector<std::string>& rawArgs,
                 const std::optional<std::string>& device) {
    const Arguments args(rawArgs, {});
    if (ShowHelp(args,
                 "usage: torvikctl write SLOT PROFILE_FILE [--device D]\n\nWrites the profile "
                 "file into the mouse's SLOT (0..4).\n\n")) {
        std::cout << kDeviceOptionHelp;
        return kExitOk;
    }
    const std::vector<std::string>& positionals = args.Positionals(2, 2);
    const std::uint8_t slot = SlotArgument(positionals[0]);
    // The file is loaded before the mouse is opened, so a file that cannot be loaded ends the
    // command with nothing sent.
    const torvik::Profile profile = LoadProfileFile(positionals[1], slot);
    Mouse mouse(device);
    const std::uint8_t status = torvik::WriteProfileImage(mouse.Link(), profile, slot);
    // Rejected has to be caught before Require, which would describe it as a failed exchange and
    // not mention the macro events.
    if (status == Rejected) {
        throw CommandError(RejectedMessage(profile));
    }
    Require(status, "writing slot " + std::to_string(slot), mouse.Link());
    return kExitOk;
}

int ApplyCommand(const std::vector<std::string>& rawArgs,
                 const std::optional<std::string>& device) {
    const Arguments args(rawArgs, {"--select"}, {kJsonFlag});
    if (ShowHelp(args,
                 "usage: torvikctl apply [PROFILE_DIR] [--select SLOT] [--device D] [--json]\n\n"
                 "Writes Default1.profile .. Default5.profile of PROFILE_DIR (default: the user's\n"
                 "profile folder) into slots 0..4, then makes SLOT (default 0) active. A missing\n"
                 "file gives its slot the default profile.\n\n")) {
        std::cout << kDeviceOptionHelp << kJsonOptionHelp;
        return kExitOk;
    }
    const bool json = args.Flag(kJsonFlag);
    const std::vector<std::string>& positionals = args.Positionals(0, 1);
    const std::string folder = positionals.empty() ? torvik::ProfileFolder() : positionals[0];
    // The default goes through the same parser as a given value, and a bad slot is refused before
    // any file is read.
    const std::uint8_t selected = SlotArgument(args.Option("--select").value_or("0"));

    // Every file is read before anything is sent, so a bad file changes nothing in the mouse.
    std::vector<torvik::Profile> profiles;
    for (int slot = 0; slot < torvik::kSlotCount; ++slot) {
        // The record serves twice: its filePath says where the slot's file should be, and when
        // there is none the record itself is sent as the default profile.
        const torvik::Profile record = torvik::CreateProfileRecord(slot, folder);
        if (std::filesystem::exists(record.filePath)) {
            profiles.push_back(LoadProfileFile(record.filePath, slot));
        } else {
            // Goes to stderr, so the JSON object on stdout stays the only thing there.
            std::cerr << "torvikctl: " << record.filePath << " not found: slot " << slot
                      << " gets the default profile\n";
            profiles.push_back(record);
        }
    }

    Mouse mouse(device);
    bool allWritten = true;
    QJsonArray perSlot;
    for (const torvik::Profile& profile : profiles) {
        // One slot's failure does not stop the others: it is noted in allWritten and in the slot's
        // entry, and the loop goes on. With slot 1 rejected, slots 0, 2, 3 and 4 are still tried.
        const std::uint8_t status = torvik::WriteProfileImage(mouse.Link(), profile, profile.slot);
        const std::string name = torvik::Utf16ToUtf8(profile.name);
        QJsonObject slot{{"slot", int(profile.slot)},
                         {"name", QString::fromStdString(name)},
                         {"written", status == Done}};
        if (status == Done) {
            if (!json) {
                std::cout << "slot " << int(profile.slot) << ": " << name << "\n";
            }
            perSlot.append(slot);
            continue;
        }
        // Ends the whole command. Slots written before this point keep their new profiles, and the
        // active slot is not changed by this run.
        if (mouse.Link().MeasuredElsewhere()) {
            // Each further page would wait as long again.
            throw CommandError(kMeasuringText);
        }
        allWritten = false;
        const std::string reason =
            status == Rejected ? RejectedMessage(profile) : "communication with the mouse failed";
        std::cerr << "torvikctl: slot " << int(profile.slot) << " not written: " << reason << "\n";
        // A "reason" key appears just in the entries whose "written" is false.
        slot.insert("reason", QString::fromStdString(reason));
        perSlot.append(slot);
    }
    // The selection is made even when some slots failed, including when the selected slot is one
    // of them. If it fails itself, the exception leaves before the per-slot JSON is printed.
    Require(torvik::SelectProfile(mouse.Link(), selected), "selecting the profile", mouse.Link());
    constexpr const char* kNotEveryProfile = "not every profile reached the mouse";
    if (json) {
        // One object either way: a partial failure is the result with the error's keys added.
        QJsonObject result{{"slots", perSlot}, {"active", int(selected)}};
        // The JSON form returns the failure code itself, having put the message on stderr and in
        // the object; the text form below leaves that to the exception.
        if (!allWritten) {
            std::cerr << "torvikctl: " << kNotEveryProfile << "\n";
            result.insert("error", kNotEveryProfile);
            result.insert("code", kExitFailure);
        }
        PrintJson(result);
        return allWritten ? kExitOk : kExitFailure;
    }
    std::cout << "active slot " << int(selected) << "\n";
    if (!allWritten) {
        throw CommandError(kNotEveryProfile);
    }
    return kExitOk;
}

int SurfaceCommand(const std::vector<std::string>& rawArgs,
                   const std::optional<std::string>& device) {
    const Arguments args(rawArgs, {"--seconds"}, {kJsonFlag});
    if (ShowHelp(args,
                 "usage: torvikctl surface [--seconds N] [--device D] [--json]\n\n"
                 "Lets the mouse analyse the surface it lies on for N seconds (default 10), then\n"
                 "prints the raw quality number and its level 0..10. Other programs' commands\n"
                 "wait meanwhile.\n\n")) {
        std::cout << kDeviceOptionHelp << kJsonOptionHelp;
        return kExitOk;
    }
    args.Positionals(0, 0);
    // The default stays in place unless the option is given. from_chars leaves the number
    // untouched on a parse error, but the check below throws then, so a bad text does not quietly
    // become the default.
    int seconds = static_cast<int>(torvik::DeviceTiming::kSurfaceAnalysisTime.count());
    if (const std::optional<std::string> text = args.Option("--seconds")) {
        const auto [end, error] =
            std::from_chars(text->data(), text->data() + text->size(), seconds);
        // Both ends are allowed: 0 skips the waiting loop and asks for the result right after the
        // start, 600 waits ten minutes.
        if (error != std::errc() || end != text->data() + text->size() || seconds < 0 ||
            seconds > 600) {
            throw UsageError("--seconds takes a number from 0 to 600");
        }
    }
    Mouse mouse(device);
    // The start and the later read go over the same open link, with the wait between them. A
    // failed start throws here, so nobody waits for a result that cannot come.
    Require(torvik::StartSurfaceAnalysis(mouse.Link()), "starting the surface analysis",
            mouse.Link());
    const bool json = args.Flag(kJsonFlag);
    // The countdown is for a person; JSON output is for a program.
    const bool terminal = !json && ::isatty(STDOUT_FILENO) == 1;
    for (int left = seconds; left > 0; --left) {
        if (terminal) {
            // "\r" returns to the line's start so each second overwrites the last. The trailing
            // space matters when the number gets shorter: "9 s " covers four of the five
            // characters of "10 s ", and the one left over is a space, not a stray letter. The
            // flush is needed because no line end follows.
            std::cout << "\rAnalysing the surface, keep the mouse still: " << left << " s "
                      << std::flush;
        }
        // Every pass sleeps one second, with or without a terminal, so the wait is the same for
        // JSON and piped output.
        mouse.GetClock().Sleep(std::chrono::seconds(1));
    }
    if (terminal) {
        // Wipes the countdown before the result is printed. Its longest form, with "600 s ", is 51
        // characters, so 60 spaces cover it.
        std::cout << "\r" << std::string(60, ' ') << "\r";
    }
    std::uint8_t quality = 0;
    Require(torvik::ReadSurfaceAnalysis(mouse.Link(), quality), "reading the surface analysis",
            mouse.Link());
    if (json) {
        PrintJson({{"quality", int(quality)}, {"level", torvik::SurfaceQualityLevel(quality)}});
    } else {
        std::cout << "quality " << int(quality) << " level " << torvik::SurfaceQualityLevel(quality)
                  << "\n";
    }
    return kExitOk;
}

} // namespace torvikctl
