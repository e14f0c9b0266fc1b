/*
 * Keeps the list that ties application names to profiles and finds the rule for a window. Names
 * are stored as typed but compared through MatchKey, in Add, Remove and Match alike, so one
 * application cannot get two rules through Add by a change of case or suffix. Add accepts only
 * names that ApplicationNameForRule would return unchanged, so raw input has to pass through that
 * function first.
 */
#include "switching/SwitchingRules.h"

#include "profiles/TextEncoding.h"

#include <algorithm>

namespace torvik {

namespace {

constexpr std::string_view kDesktopSuffix = ".desktop";

// Changes A to Z only, whatever the locale, which leaves the bytes of multi-byte UTF-8 characters
// intact.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The form names are compared in: ASCII lower case, without a trailing ".desktop", so
// "Firefox", "firefox" and "firefox.desktop" name the same application.
std::string MatchKey(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), AsciiLower);
    // The strict comparison keeps a name that is just ".desktop" from becoming empty.
    if (key.size() > kDesktopSuffix.size() && key.ends_with(kDesktopSuffix)) {
        key.resize(key.size() - kDesktopSuffix.size());
    }
    return key;
}

std::string_view FileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

auto SameApplication(std::string_view application) {
    // The key is worked out once and owned by the lambda, so the predicate does not depend on the
    // argument's lifetime.
    return [key = MatchKey(application)](const SwitchingRule& rule) {
        return MatchKey(rule.application) == key;
    };
}

} // namespace

bool IsSwitchProfile(int profile) {
    return profile >= kFirstSwitchProfile && profile <= kLastSwitchProfile;
}

std::string ApplicationNameForRule(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.size() > kMaxApplicationNameBytes || !IsPlainText(text)) {
        return {};
    }
    return std::string(text);
}

bool IsPlainText(std::string_view text) {
    if (std::any_of(text.begin(), text.end(), [](char c) {
            // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for
            // control characters without the cast.
            return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
        })) {
        return false;
    }
    // Text that does not survive the trip through UTF-16 is not UTF-8.
    const std::string copy(text);
    return Utf16ToUtf8(Utf8ToUtf16(copy)) == copy;
}

bool SwitchingRules::Add(const SwitchingRule& rule) {
    if (rule.application.empty() || ApplicationNameForRule(rule.application) != rule.application ||
        !IsSwitchProfile(rule.profile)) {
        return false;
    }
    const auto existing =
        std::find_if(rules.begin(), rules.end(), SameApplication(rule.application));
    // Replacing comes before the limit check, so an existing rule can still be changed when the
    // list is full.
    if (existing != rules.end()) {
        *existing = rule;
        return true;
    }
    if (rules.size() >= kMaxSwitchingRules) {
        return false;
    }
    rules.push_back(rule);
    return true;
}

bool SwitchingRules::Remove(std::string_view application) {
    return std::erase_if(rules, SameApplication(application)) > 0;
}

const SwitchingRule* SwitchingRules::Match(const ApplicationIdentity& identity) const {
    // The order of fields outranks the order of rules: a rule matching appId wins over an earlier
    // one that matches only the executable's file name.
    const std::string_view fields[] = {identity.appId, identity.windowClass,
                                       identity.windowInstance, FileName(identity.executable)};
    for (const std::string_view field : fields) {
        if (field.empty()) {
            continue;
        }
        const auto rule = std::find_if(rules.begin(), rules.end(), SameApplication(field));
        if (rule != rules.end()) {
            // Points into rules, so it must not be used after a later Add or Remove.
            return &*rule;
        }
    }
    return nullptr;
}

} // namespace torvik
