#pragma once

#include "switching/ApplicationIdentity.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvik {

inline constexpr int kFirstSwitchProfile = 1;
inline constexpr int kLastSwitchProfile = 5;
inline constexpr std::size_t kMaxSwitchingRules = 1000;
inline constexpr std::size_t kMaxApplicationNameBytes = 512;

// Binds an application to one of the mouse's five profiles.
struct SwitchingRule {
    std::string application; // an app id, a window class or instance, or a program's file name
    int profile = kFirstSwitchProfile; // 1..5

    bool operator==(const SwitchingRule&) const = default;
};

// The user's choice of which profile each application gets.
struct SwitchingRules {
    bool enabled = true;
    std::vector<SwitchingRule> rules;
    std::optional<int> fallback; // for applications without a rule; nullopt: leave the profile

    // Written by a later version of the program: its version number and the lines this version
    // does not understand, written back unchanged and in their order so nothing is lost.
    int fileVersion = 1;
    std::vector<std::string> keptLines;

    // Adds the rule, or replaces the profile of the rule that already names the same application
    // (compared as Match compares). False, changing nothing, when the application is not a valid
    // name (see ApplicationNameForRule), the profile is not 1..5 or there are kMaxSwitchingRules
    // rules already.
    bool Add(const SwitchingRule& rule);
    // Removes the rule naming the application; false when there is none.
    bool Remove(std::string_view application);
    // The rule for the application behind a window: a rule naming its app id, else its window
    // class, else its window instance, else its program's file name. Names compare without
    // regard to ASCII case and to a trailing ".desktop" on either side. nullptr when none does.
    const SwitchingRule* Match(const ApplicationIdentity& identity) const;

    bool operator==(const SwitchingRules&) const = default;
};

// The name as a rule keeps it: blanks around it removed. Empty when nothing is left or the text
// cannot be a rule's name (a control character, invalid UTF-8, more than
// kMaxApplicationNameBytes).
std::string ApplicationNameForRule(std::string_view text);

bool IsSwitchProfile(int profile);
// Valid UTF-8 without control characters other than tabs.
bool IsPlainText(std::string_view text);

} // namespace torvik
