// Switching rules parser on arbitrary bytes: must never read past the data, must give the
// defaults whenever it reports damage, and whatever it reads must be rules the program could
// have made itself, written back to a file that reads the same.
#include "switching/SwitchingRulesFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace torvik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SwitchingRulesParse parse = ParseSwitchingRules(text);
    if (!parse.error.empty()) {
        const std::size_t lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (!(parse.rules == SwitchingRules()) || parse.errorLine > lines)
            std::abort();
        return 0;
    }

    const SwitchingRules& rules = parse.rules;
    if (rules.rules.size() > kMaxSwitchingRules || rules.keptLines.size() > kMaxKeptLines ||
        rules.fileVersion < 1 || (rules.fallback && !IsSwitchProfile(*rules.fallback)) ||
        (rules.fileVersion == kSwitchingFileVersion &&
         std::ranges::any_of(rules.keptLines,
                             [](const std::string& line) { return line.starts_with("rule="); })))
        std::abort();
    for (const SwitchingRule& rule : rules.rules) {
        // Every rule is one Add accepts, and the one its own name matches.
        SwitchingRules single;
        if (!single.Add(rule) || rules.Match({rule.application, "", "", ""}) != &rule)
            std::abort();
    }

    const std::string written = FormatSwitchingRules(rules);
    const SwitchingRulesParse again = ParseSwitchingRules(written);
    if (written.size() > kMaxSwitchingFileBytes || !again.error.empty() || !(again.rules == rules))
        std::abort();
    return 0;
}
