/*
 * Checks the rules in memory, without any file: which names may become a rule, when two names mean
 * the same application, and which rule applies to a window. Add, Remove and Match all compare
 * names without regard to case or to a ".desktop" ending. Add also guards the limits on names,
 * profiles and the number of rules, so the tests build their rules through it. Match goes through
 * the fields of an ApplicationIdentity in a fixed order and stops at the first one that has a
 * rule.
 */
#include "switching/SwitchingRules.h"

#include <gtest/gtest.h>

using namespace torvik;

namespace {

SwitchingRules RulesFor(std::initializer_list<SwitchingRule> list) {
    SwitchingRules rules;
    for (const SwitchingRule& rule : list) {
        // Going through Add puts the list under the usual checks. A refused rule fails the test by
        // name here, not later as a puzzling mismatch.
        EXPECT_TRUE(rules.Add(rule)) << rule.application;
    }
    return rules;
}

std::optional<int> MatchedProfile(const SwitchingRules& rules, const ApplicationIdentity& id) {
    // Match gives null when no rule fits; as an optional, the result can be compared with a number
    // or nullopt in one line.
    const SwitchingRule* rule = rules.Match(id);
    return rule ? std::optional<int>(rule->profile) : std::nullopt;
}

TEST(SwitchingRules, MatchTakesTheFirstFieldThatHasARule) {
    // Each rule has a profile of its own, so the number that comes back tells which name was
    // matched.
    const SwitchingRules rules = RulesFor({{"firefox", 1},
                                           {"org.mozilla.firefox", 2},
                                           {"Navigator", 3},
                                           {"steam", 4},
                                           {"Game.Exe", 5}});
    struct Case {
        const char* what;
        ApplicationIdentity identity;
        std::optional<int> profile;
    };
    // The fields are app id, class, instance and executable, in the order they are tried. For
    // "/home/u/.wine/GAME.EXE" only "GAME.EXE" is compared, which fits "Game.Exe" and gives 5;
    // "/opt/steam/run" is compared as "run" and finds nothing.
    const Case cases[] = {
        {"app id beats class", {"org.mozilla.firefox", "firefox", "Navigator", "/usr/bin/x"}, 2},
        {"class beats instance", {"", "Firefox", "Navigator", ""}, 1},
        {"instance when the class has no rule", {"", "Other", "navigator", ""}, 3},
        {"an app id without a rule falls through", {"com.example.none", "", "", "steam"}, 4},
        {"the executable's file name", {"", "", "", "/home/u/.wine/GAME.EXE"}, 5},
        {"a bare executable name", {"", "", "", "steam"}, 4},
        {"the folder of the executable is no name", {"", "", "", "/opt/steam/run"}, std::nullopt},
        {".desktop on the window's side", {"firefox.desktop", "", "", ""}, 1},
        {"nothing known", {"", "", "", ""}, std::nullopt},
        {"part of a name is no match", {"fire", "firefox2", "", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchedProfile(rules, c.identity), c.profile) << c.what;
    }
}

TEST(SwitchingRules, DesktopSuffixOnTheRuleSideIsIgnored) {
    const SwitchingRules rules = RulesFor({{"org.gnome.Terminal.desktop", 3}});
    EXPECT_EQ(MatchedProfile(rules, {"org.gnome.terminal", "", "", ""}), 3);
    EXPECT_EQ(MatchedProfile(rules, {"", "ORG.GNOME.TERMINAL.DESKTOP", "", ""}), 3);
    // Cutting the ending off here would leave an empty name, so it is kept whole.
    EXPECT_EQ(MatchedProfile(RulesFor({{".desktop", 1}}), {".desktop", "", "", ""}), 1)
        << "a name that is only the suffix stays a name";
}

TEST(SwitchingRules, AddReplacesTheRuleOfTheSameApplication) {
    SwitchingRules rules = RulesFor({{"firefox", 1}, {"steam", 2}});
    EXPECT_TRUE(rules.Add({"Firefox.desktop", 4}));
    EXPECT_EQ(rules.rules, (std::vector<SwitchingRule>{{"Firefox.desktop", 4}, {"steam", 2}}))
        << "replaced in its place, under the new spelling";
    // Finds the rule now spelled "Firefox.desktop"; the second call returns false because there
    // was only one.
    EXPECT_TRUE(rules.Remove("FIREFOX"));
    EXPECT_FALSE(rules.Remove("firefox"));
    EXPECT_EQ(rules.rules, (std::vector<SwitchingRule>{{"steam", 2}}));
}

TEST(SwitchingRules, AddRefusesWhatCannotBeARule) {
    // A newline would split the rule into two lines of the file, and outer blanks would be lost on
    // reading it back. \xff occurs nowhere in valid UTF-8, and \x7f is a control character.
    const SwitchingRule refused[] = {
        {"", 1},        {"firefox", 0}, {"firefox", 6},
        {"a\nb", 1},    {" padded", 1}, {std::string(kMaxApplicationNameBytes + 1, 'a'), 1},
        {"bad\xff", 1}, {"\x7f", 1},
    };
    for (const SwitchingRule& rule : refused) {
        SwitchingRules rules;
        EXPECT_FALSE(rules.Add(rule)) << rule.application << " " << rule.profile;
        EXPECT_TRUE(rules.rules.empty());
    }
    SwitchingRules rules;
    EXPECT_TRUE(rules.Add({std::string(kMaxApplicationNameBytes, 'a'), 5}));
    EXPECT_TRUE(rules.Add({"Steam Game = 2", 1})) << "spaces and '=' are part of a name";
}

TEST(SwitchingRules, AddStopsAtTheRuleLimitButStillReplaces) {
    SwitchingRules rules;
    for (std::size_t i = 0; i < kMaxSwitchingRules; ++i) {
        ASSERT_TRUE(rules.Add({"app" + std::to_string(i), 1}));
    }
    EXPECT_FALSE(rules.Add({"one-more", 1}));
    // Replacing needs no new place, so it works at the limit; app7 was added eighth and stays at
    // index 7.
    EXPECT_TRUE(rules.Add({"app7", 3}));
    EXPECT_EQ(rules.rules.size(), kMaxSwitchingRules);
    EXPECT_EQ(rules.rules[7].profile, 3);
}

TEST(SwitchingRules, ApplicationNameForRuleTrimsBlanksAndRefusesNonText) {
    EXPECT_EQ(ApplicationNameForRule(" \tSteam Game\t "), "Steam Game");
    EXPECT_EQ(ApplicationNameForRule("Ünïcode"), "Ünïcode");
    // An empty result means refused. \xc3 only begins a two-byte UTF-8 character, and the zero
    // byte is seen only because the length 3 is given.
    for (const std::string_view refused :
         {std::string_view(""), std::string_view("   "), std::string_view("a\rb"),
          std::string_view("\xc3"), std::string_view("a\0b", 3)}) {
        EXPECT_EQ(ApplicationNameForRule(refused), "") << refused;
    }
}

} // namespace
