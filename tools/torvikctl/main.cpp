// torvikctl: the TORVIK mouse's configuration from scripts and terminals.

#include "CommandLine.h"
#include "DoctorCommand.h"
#include "JsonOutput.h"
#include "MouseCommands.h"
#include "ProfileCommands.h"
#include "SwitchingCommands.h"
#include "profiles/ProgramVersion.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Command =
    std::function<int(const std::vector<std::string>&, const std::optional<std::string>& device)>;

// What main runs for a command name, and the text PrintUsage shows beside it.
struct CommandEntry {
    Command run;
    const char* summary;
};

// Commands on files alone take no device.
Command FileCommand(int (*command)(const std::vector<std::string>&)) {
    // The function pointer is captured by value, so the wrapper stays valid after FileCommand
    // returns. The device is dropped, which means that --device with a file command is accepted
    // and has no effect.
    return [command](const std::vector<std::string>& args, const std::optional<std::string>&) {
        return command(args);
    };
}

// The table is built on the first call and then shared, so iterators from separate calls belong to
// the same map and main may compare find with end. The map sorts by name: usage lists "apply"
// before "export", whatever the order below.
const std::map<std::string, CommandEntry>& Commands() {
    using namespace torvikctl;
    static const std::map<std::string, CommandEntry> commands = {
        {"active", {ActiveCommand, "print the slot of the profile the mouse runs"}},
        {"export", {FileCommand(ExportCommand), "write a profile file as a JSON document"}},
        {"apply", {ApplyCommand, "write the five profile files into the mouse and select one"}},
        {"doctor", {DoctorCommand, "tell why the mouse does or does not work here"}},
        {"image", {FileCommand(ImageCommand), "print the mouse's image of a profile file as hex"}},
        {"import",
         {FileCommand(ImportCommand), "write a profile file from a checked JSON document"}},
        {"info", {InfoCommand, "print the mouse's firmware version"}},
        {"new-profile", {FileCommand(NewProfileCommand), "write a default profile file"}},
        {"select", {SelectCommand, "make a slot the active profile"}},
        {"show", {FileCommand(ShowCommand), "print a profile file as JSON"}},
        {"surface", {SurfaceCommand, "analyse the surface under the mouse"}},
        {"switching",
         {FileCommand(SwitchingCommand), "list or change the profile each application gets"}},
        {"write", {WriteCommand, "write one profile file into a slot"}},
    };
    return commands;
}

// The caller picks the stream: stdout when help was asked for, stderr when the command line was
// wrong.
void PrintUsage(std::ostream& out) {
    out << "usage: torvikctl [--device hidraw[:NODE]|sim:PATH] COMMAND [ARGS...]\n"
           "       torvikctl --version\n\ncommands:\n";
    for (const auto& [name, command] : Commands()) {
        // Pads names to a column of 14, so "new-profile" with 11 characters gets 3 spaces. The
        // subtraction is unsigned: a name longer than 14 would wrap to a huge count, so a longer
        // command needs a wider column.
        out << "  " << name << std::string(14 - name.size(), ' ') << command.summary << "\n";
    }
    out << "\n'torvikctl COMMAND --help' describes a command. --device may also follow the "
           "command;\n"
           "its default is $TORVIK_DEVICE, else hidraw. With --json, a command prints one JSON\n"
           "object, and a failure adds {\"error\", \"code\"} on stdout to its line on stderr.\n";
}

// Takes "--device D" and "--device=D" out of the arguments, wherever they stand.
std::optional<std::string> TakeDeviceOption(std::vector<std::string>& args) {
    std::optional<std::string> device;
    // The index moves only past arguments that stay. After an erase the next argument has slid
    // into position i and must be looked at there.
    for (std::size_t i = 0; i < args.size();) {
        // The following argument is taken as the value whatever it looks like. From {"info",
        // "--device", "sim:x"} the value is "sim:x" and {"info"} remains. When the option is
        // repeated, the last one wins.
        if (args[i] == "--device") {
            if (i + 1 == args.size()) {
                throw torvikctl::UsageError("--device needs a value");
            }
            device = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else if (args[i].starts_with("--device=")) {
            // 9 is the length of "--device=". With nothing after the sign the device is an empty
            // string, which still counts as given.
            device = args[i].substr(9);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return device;
}

// The failure's line on stderr and, when the arguments ask for JSON, its object on stdout.
int Fail(const std::string& line, const std::string& message, int exitCode, bool json,
         const std::string& path = "") {
    // The line carries the program's prefix and any hint for a reader, while the JSON object gets
    // the bare message. The exit code is handed back so that callers can report and return in one
    // statement.
    std::cerr << line << "\n";
    if (json) {
        QJsonObject details;
        // The key is left out when there is no path, rather than being written empty.
        if (!path.empty()) {
            details.insert("path", QString::fromStdString(path));
        }
        torvikctl::PrintJsonError(message, exitCode, details);
    }
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Determined before the device option is taken out, because that step can already fail and its
    // error must know whether to add JSON.
    const bool json = torvikctl::WantsJson(args);
    std::optional<std::string> device;
    try {
        device = TakeDeviceOption(args);
    } catch (const torvikctl::UsageError& error) {
        return Fail(std::string("torvikctl: ") + error.what(), error.what(), torvikctl::kExitUsage,
                    json);
    }
    // The command name has to be first for the lookups below: {"--json", "show", "a"} becomes
    // {"show", "a", "--json"}, and the flag still reaches the command's own arguments.
    if (!args.empty() && args[0] == torvikctl::kJsonFlag) {
        // Before the command as after it, like --device.
        std::rotate(args.begin(), args.begin() + 1, args.end());
    }
    // A missing command is a usage error, so the text goes to stderr and the exit code is not
    // kExitOk.
    if (args.empty()) {
        PrintUsage(std::cerr);
        return torvikctl::kExitUsage;
    }
    // These words count only in first place; a later --help is left to the command, which prints
    // its own usage.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(std::cout);
        return torvikctl::kExitOk;
    }
    if (args[0] == "--version") {
        std::cout << "torvikctl " << torvik::kProgramVersion << "\n";
        return torvikctl::kExitOk;
    }
    const auto command = Commands().find(args[0]);
    if (command == Commands().end()) {
        const std::string message = "unknown command '" + args[0] + "'";
        // The returned code is ignored because the usage text still has to follow; the same code
        // is returned below.
        Fail("torvikctl: " + message, message, torvikctl::kExitUsage, json);
        PrintUsage(std::cerr);
        return torvikctl::kExitUsage;
    }
    try {
        // The command gets the arguments after its name, and its return value becomes the exit
        // code of the process.
        return command->second.run({args.begin() + 1, args.end()}, device);
    } catch (const torvikctl::UsageError& error) {
        // The hint to the command's --help appears only on stderr; the JSON message stays without
        // it.
        return Fail("torvikctl " + args[0] + ": " + error.what() + " (see 'torvikctl " + args[0] +
                        " --help')",
                    error.what(), torvikctl::kExitUsage, json);
    } catch (const torvikctl::DocumentError& error) {
        // Handled apart from CommandError so that the path of the wrong field gets into the JSON
        // object.
        return Fail(std::string("torvikctl: ") + error.what(), error.what(),
                    torvikctl::kExitFailure, json, error.Path());
    } catch (const torvikctl::CommandError& error) {
        return Fail(std::string("torvikctl: ") + error.what(), error.what(),
                    torvikctl::kExitFailure, json);
    }
}
