/*
 * Reads the arguments in one pass from index 0, so the list must come without the program's name,
 * which would be refused as an unknown option. An option given twice keeps its last value.
 */
#include "app/ProgramOptions.h"

namespace torvik {

std::optional<ProgramOptions> ProgramOptions::Parse(const std::vector<std::string>& args,
                                                    std::string& error) {
    ProgramOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        std::optional<std::string>* target = arg == "--device"         ? &options.device
                                             : arg == "--render-pages" ? &options.renderPagesFolder
                                                                       : nullptr;
        if (target == nullptr) {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        // With "--device" as the only argument, 0 + 1 >= 1 reports the missing value. Otherwise
        // the next argument is taken as it is, even "--help".
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        *target = args[++i];
    }
    return options;
}

} // namespace torvik
