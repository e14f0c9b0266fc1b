/*
 * Sorts a command's arguments into options, flags, positionals and a help mark. The constructor
 * does all the parsing and throws UsageError on an unknown option or a missing value; the getters
 * only look things up afterwards. How many positionals are allowed, and whether a slot number is
 * in range, is checked when a command asks for them.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>

namespace torvikctl {

Arguments::Arguments(std::vector<std::string> args,
                     const std::vector<std::string>& optionsWithValue,
                     const std::vector<std::string>& flags) {
    auto known = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            help_ = true;
        } else if (known(optionsWithValue, arg)) {
            if (i + 1 == args.size()) {
                throw UsageError(arg + " needs a value");
            }
            // The next argument is the value whatever it looks like: "--slot --help" stores
            // "--help" and does not ask for help.
            options_.emplace_back(arg, args[++i]);
        } else if (known(flags, arg)) {
            flags_.push_back(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + arg);
        } else {
            // A lone "-" and an empty argument end up here too.
            positionals_.push_back(arg);
        }
    }
}

bool Arguments::Flag(const std::string& name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::optional<std::string> Arguments::Option(const std::string& name) const {
    std::optional<std::string> value;
    for (const auto& [option, optionValue] : options_) {
        if (option == name) {
            value = optionValue; // the last one wins, as in most tools
        }
    }
    return value;
}

const std::vector<std::string>& Arguments::Positionals(std::size_t min, std::size_t max) const {
    if (positionals_.size() < min) {
        throw UsageError("missing argument");
    }
    if (positionals_.size() > max) {
        // positionals_[max] is the first one too many: with max 1, "a b" names b.
        throw UsageError("unexpected argument " + positionals_[max]);
    }
    return positionals_;
}

int SlotOption(const Arguments& args) {
    const std::optional<std::string> text = args.Option("--slot");
    if (!text) {
        return 0;
    }
    int slot = -1;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), slot);
    // from_chars stops at the first character that does not fit, so "3x" yields 3 without an
    // error; comparing end with the end of the text rejects it.
    if (error != std::errc() || end != text->data() + text->size() || slot < 0 || slot > 4) {
        throw UsageError("--slot takes a slot number from 0 to 4");
    }
    return slot;
}

} // namespace torvikctl
