/*
 * Sends one control command to a simulator through its socket and turns the reply into output and
 * an exit code. The command is parsed locally before the connection object is made, so a usage
 * error throws without reaching the simulator. A refusal by the simulator goes to standard error,
 * an accepted command's text to standard output.
 */
#include "SimTool.h"
#include "platform/simlink/SimConnection.h"
#include "sim/SimControl.h"

#include <iostream>

namespace torviksim {

using namespace torvik::SimProtocol;

int Ctl(const std::vector<std::string>& args) {
    // Comes before the count check, so that --help alone, without path or command, is accepted.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << "usage: torvik-sim ctl PATH COMMAND [ARGS...]\n\ncommands:\n"
                      << torvik::SimControlUsage();
            return kExitOk;
        }
    }
    if (args.size() < 2) {
        throw UsageError("ctl needs the socket path and a command");
    }
    const std::vector<std::string> words(args.begin() + 1, args.end());
    std::string reason;
    // Checked here too, so a typing error is a usage error and not the simulator's.
    if (!torvik::ParseSimControl(words, reason)) {
        throw UsageError(reason);
    }
    std::string line;
    for (const std::string& word : words) {
        line += (line.empty() ? "" : " ") + word;
    }
    torvik::SimConnection connection(args[0]);
    const std::optional<Message> reply =
        connection.Request(MakeControl(line), MessageType::ControlReply);
    const std::optional<ControlReply> control = reply ? ParseControlReply(*reply) : std::nullopt;
    // A missing reply and one that cannot be parsed both end here.
    if (!control) {
        std::cerr << "torvik-sim: " << connection.Error() << "\n";
        return kExitFailure;
    }
    if (!control->ok) {
        std::cerr << "torvik-sim: " << control->text << "\n";
        return kExitFailure;
    }
    std::cout << control->text;
    return kExitOk;
}

} // namespace torviksim
