// torvik-sim: a TORVIK mouse on a Unix socket, for running and testing the configuration tools
// without the hardware.

#include "SimTool.h"
#include "sim/SimControl.h"

#include <iostream>

namespace {

// The stream is a parameter because the same text goes to stderr after an empty command line and
// to stdout when help was asked for. The ctl commands come from SimControlUsage, so their
// descriptions are not repeated in this string.
void PrintUsage(std::ostream& out) {
    out << "usage: torvik-sim --socket PATH [OPTIONS]\n"
           "       torvik-sim ctl PATH COMMAND [ARGS...]\n"
           "\n"
           "Serves a virtual TORVIK mouse on the Unix socket PATH until SIGTERM or SIGINT.\n"
           "\n"
           "options:\n"
           "  --firmware N     firmware version in hundredths (default 393, shown as 3.93)\n"
           "  --busy N         answer the next N reads with the busy status\n"
           "  --fail N:KIND    fail the next N transfers with KIND: not-ready, crc,\n"
           "                   write-fault, invalid-parameter, function-failed,\n"
           "                   access-denied, no-device, other\n"
           "  --unplugged      start with the mouse unplugged\n"
           "  --state FILE     keep the stored profiles and the active slot in FILE\n"
           "  --trace FILE     write one line per transfer to FILE\n"
           "  --surface Q      quality 0..255 the surface analysis measures\n"
           "  --late MS        answer every transfer MS milliseconds late (all connections\n"
           "                   wait meanwhile, as on a real mouse)\n"
           "\n"
           "ctl commands:\n"
        << torvik::SimControlUsage()
        << "\n"
           "'status' prints the lines 'plugged yes|no', 'active SLOT' and 'firmware N'; 'dump'\n"
           "prints a stored image as hex, 16 bytes a line, as 'torvikctl image' does.\n";
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // This test has to come before the ones below, which read args[0].
    if (args.empty()) {
        PrintUsage(std::cerr);
        return torviksim::kExitUsage;
    }
    // Help is recognised only as the first argument; a later "--help" is passed on to Ctl or
    // Serve.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(std::cout);
        return torviksim::kExitOk;
    }
    try {
        if (args[0] == "ctl") {
            // Ctl gets what follows the word "ctl": "ctl /tmp/m.sock status" arrives as
            // "/tmp/m.sock" and "status". Serve gets the whole list, because its first argument is
            // already an option.
            return torviksim::Ctl({args.begin() + 1, args.end()});
        }
        return torviksim::Serve(args);
    } catch (const torviksim::UsageError& error) {
        // Ctl and Serve report other outcomes through their return value, which becomes the exit
        // code.
        std::cerr << "torvik-sim: " << error.what() << " (see 'torvik-sim --help')\n";
        return torviksim::kExitUsage;
    }
}
