// torvikctl: the TORVIK mouse's configuration from scripts and terminals.

#include "CommandLine.h"
#include "DoctorCommand.h"
#include "MouseCommands.h"
#include "ProfileCommands.h"
#include "SwitchingCommands.h"
#include "profiles/ProgramVersion.h"

#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Command =
    std::function<int(const std::vector<std::string>&, const std::optional<std::string>& device)>;

struct CommandEntry {
    Command run;
    const char* summary;
};

// Commands on files alone take no device.
Command FileCommand(int (*command)(const std::vector<std::string>&)) {
    return [command](const std::vector<std::string>& args, const std::optional<std::string>&) {
        return command(args);
    };
}

const std::map<std::string, CommandEntry>& Commands() {
    using namespace torvikctl;
    static const std::map<std::string, CommandEntry> commands = {
        {"active", {ActiveCommand, "print the slot of the profile the mouse runs"}},
        {"apply", {ApplyCommand, "write the five profile files into the mouse and select one"}},
        {"doctor", {DoctorCommand, "tell why the mouse does or does not work here"}},
        {"image", {FileCommand(ImageCommand), "print the mouse's image of a profile file as hex"}},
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

void PrintUsage(std::ostream& out) {
    out << "usage: torvikctl [--device hidraw[:NODE]|sim:PATH] COMMAND [ARGS...]\n"
           "       torvikctl --version\n\ncommands:\n";
    for (const auto& [name, command] : Commands()) {
        out << "  " << name << std::string(14 - name.size(), ' ') << command.summary << "\n";
    }
    out << "\n'torvikctl COMMAND --help' describes a command. --device may also follow the "
           "command;\n"
           "its default is $TORVIK_DEVICE, else hidraw.\n";
}

// Takes "--device D" and "--device=D" out of the arguments, wherever they stand.
std::optional<std::string> TakeDeviceOption(std::vector<std::string>& args) {
    std::optional<std::string> device;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "--device") {
            if (i + 1 == args.size()) {
                throw torvikctl::UsageError("--device needs a value");
            }
            device = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else if (args[i].starts_with("--device=")) {
            device = args[i].substr(9);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return device;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::string> device;
    try {
        device = TakeDeviceOption(args);
    } catch (const torvikctl::UsageError& error) {
        std::cerr << "torvikctl: " << error.what() << "\n";
        return torvikctl::kExitUsage;
    }
    if (args.empty()) {
        PrintUsage(std::cerr);
        return torvikctl::kExitUsage;
    }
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
        std::cerr << "torvikctl: unknown command '" << args[0] << "'\n";
        PrintUsage(std::cerr);
        return torvikctl::kExitUsage;
    }
    try {
        return command->second.run({args.begin() + 1, args.end()}, device);
    } catch (const torvikctl::UsageError& error) {
        std::cerr << "torvikctl " << args[0] << ": " << error.what() << " (see 'torvikctl "
                  << args[0] << " --help')\n";
        return torvikctl::kExitUsage;
    } catch (const torvikctl::CommandError& error) {
        std::cerr << "torvikctl: " << error.what() << "\n";
        return torvikctl::kExitFailure;
    }
}
