// torvikctl: the TORVIK mouse's configuration from scripts and terminals.

#include "CommandLine.h"
#include "ProfileCommands.h"

#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using Command = std::function<int(const std::vector<std::string>&)>;

const std::map<std::string, std::pair<Command, const char*>>& Commands() {
    static const std::map<std::string, std::pair<Command, const char*>> commands = {
        {"image", {torvikctl::ImageCommand, "print the mouse's image of a profile file as hex"}},
        {"new-profile", {torvikctl::NewProfileCommand, "write a default profile file"}},
        {"show", {torvikctl::ShowCommand, "print a profile file as JSON"}},
    };
    return commands;
}

void PrintUsage(std::ostream& out) {
    out << "usage: torvikctl COMMAND [ARGS...]\n\ncommands:\n";
    for (const auto& [name, command] : Commands()) {
        out << "  " << name << std::string(14 - name.size(), ' ') << command.second << "\n";
    }
    out << "\n'torvikctl COMMAND --help' describes a command.\n";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage(std::cerr);
        return torvikctl::kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(std::cout);
        return torvikctl::kExitOk;
    }
    const auto command = Commands().find(args[0]);
    if (command == Commands().end()) {
        std::cerr << "torvikctl: unknown command '" << args[0] << "'\n";
        PrintUsage(std::cerr);
        return torvikctl::kExitUsage;
    }
    try {
        return command->second.first({args.begin() + 1, args.end()});
    } catch (const torvikctl::UsageError& error) {
        std::cerr << "torvikctl " << args[0] << ": " << error.what() << " (see 'torvikctl "
                  << args[0] << " --help')\n";
        return torvikctl::kExitUsage;
    } catch (const torvikctl::CommandError& error) {
        std::cerr << "torvikctl: " << error.what() << "\n";
        return torvikctl::kExitFailure;
    }
}
