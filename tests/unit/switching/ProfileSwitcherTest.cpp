#include "switching/ProfileSwitcher.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace torvik;
using std::chrono::milliseconds;

namespace {

enum class Kind {
    Focus,      // a window of the application comes to the front
    OwnWindow,  // one of the program's own windows comes to the front
    UserSwitch, // the user selects `profile` themselves
    Ask,        // Due is asked; `profile` is what it must answer
};

struct Step {
    int atMs;
    Kind kind;
    std::string application;
    std::optional<int> profile;
};

struct Case {
    const char* what;
    std::vector<Step> steps;
    std::optional<int> fallback = std::nullopt;
    bool enabled = true;
};

// game -> 2, browser -> 3, editor -> 5 (a disabled profile), terminal -> 1; the mouse starts in
// profile 1.
void RunScript(const Case& c) {
    SCOPED_TRACE(c.what);
    SwitchingRules rules;
    for (const SwitchingRule& rule : {SwitchingRule{"game", 2}, SwitchingRule{"browser", 3},
                                      SwitchingRule{"editor", 5}, SwitchingRule{"terminal", 1}}) {
        ASSERT_TRUE(rules.Add(rule));
    }
    rules.fallback = c.fallback;
    rules.enabled = c.enabled;
    const std::array<bool, 5> profileEnabled = {true, true, true, true, false};

    ProfileSwitcher switcher;
    int current = 1;
    const ProfileSwitcher::TimePoint start{std::chrono::hours(1)};
    for (const Step& step : c.steps) {
        SCOPED_TRACE("at " + std::to_string(step.atMs) + " ms");
        const ProfileSwitcher::TimePoint now = start + milliseconds(step.atMs);
        switch (step.kind) {
        case Kind::Focus:
            switcher.Activated({{step.application, "", "", ""}, false}, now);
            break;
        case Kind::OwnWindow:
            switcher.Activated({{"torvik", "torvik", "torvik", "/usr/bin/torvik"}, true}, now);
            break;
        case Kind::UserSwitch:
            current = *step.profile;
            switcher.UserSwitched();
            break;
        case Kind::Ask:
            const std::optional<int> selected = switcher.Due(now, rules, profileEnabled, current);
            EXPECT_EQ(selected, step.profile);
            current = selected.value_or(current);
            break;
        }
    }
}

TEST(ProfileSwitcher, Decisions) {
    const Case cases[] = {
        {"a window that keeps the focus 150 ms switches",
         {{0, Kind::Focus, "game", {}},
          {149, Kind::Ask, "", std::nullopt},
          {150, Kind::Ask, "", 2},
          {400, Kind::Ask, "", std::nullopt}}},
        {"windows passed through in under 150 ms switch nothing",
         {{0, Kind::Focus, "game", {}},
          {100, Kind::Focus, "browser", {}},
          {149, Kind::Focus, "terminal", {}},
          {150, Kind::Ask, "", std::nullopt},
          {200, Kind::Focus, "browser", {}},
          {349, Kind::Ask, "", std::nullopt},
          {350, Kind::Ask, "", 3}}},
        {"another window of the waiting application keeps its wait",
         {{0, Kind::Focus, "game", {}}, {100, Kind::Focus, "game", {}}, {150, Kind::Ask, "", 2}}},
        {"the program's own windows neither interrupt a wait nor count as a change",
         {{0, Kind::Focus, "game", {}},
          {50, Kind::OwnWindow, "", {}},
          {150, Kind::Ask, "", 2},
          {200, Kind::UserSwitch, "", 4},
          {300, Kind::OwnWindow, "", {}},
          {600, Kind::Focus, "game", {}},
          {1000, Kind::Ask, "", std::nullopt}}},
        {"the user's choice stands until another application becomes active",
         {{0, Kind::Focus, "game", {}},
          {150, Kind::Ask, "", 2},
          {200, Kind::UserSwitch, "", 4},
          {300, Kind::Focus, "browser", {}},
          {400, Kind::Focus, "game", {}},
          {700, Kind::Ask, "", std::nullopt},
          {800, Kind::Focus, "browser", {}},
          {950, Kind::Ask, "", 3},
          {1000, Kind::Focus, "game", {}},
          {1150, Kind::Ask, "", 2}}},
        {"the user's choice while an application waits is that application's",
         {{0, Kind::Focus, "game", {}},
          {100, Kind::UserSwitch, "", 4},
          {150, Kind::Ask, "", std::nullopt},
          {500, Kind::Ask, "", std::nullopt}}},
        {"no rule and no fallback leaves the profile",
         {{0, Kind::Focus, "game", {}},
          {150, Kind::Ask, "", 2},
          {200, Kind::Focus, "unknown", {}},
          {350, Kind::Ask, "", std::nullopt}}},
        {"no rule takes the fallback",
         {{0, Kind::Focus, "unknown", {}},
          {150, Kind::Ask, "", 4},
          {200, Kind::Focus, "game", {}},
          {350, Kind::Ask, "", 2},
          {400, Kind::Focus, "other", {}},
          {550, Kind::Ask, "", 4}},
         4},
        {"a rule to a disabled profile is not applied",
         {{0, Kind::Focus, "editor", {}}, {150, Kind::Ask, "", std::nullopt}}},
        {"a fallback to a disabled profile is not applied",
         {{0, Kind::Focus, "unknown", {}}, {150, Kind::Ask, "", std::nullopt}},
         5},
        {"nothing is selected when the target is already current",
         {{0, Kind::Focus, "terminal", {}},
          {150, Kind::Ask, "", std::nullopt},
          {200, Kind::UserSwitch, "", 3},
          {300, Kind::Focus, "browser", {}},
          {450, Kind::Ask, "", std::nullopt}}},
        {"switching off selects nothing",
         {{0, Kind::Focus, "game", {}}, {150, Kind::Ask, "", std::nullopt}},
         4,
         false},
    };
    for (const Case& c : cases) {
        RunScript(c);
    }
}

TEST(ProfileSwitcher, NextDeadlineIsWhenTheWaitingApplicationBecomesActive) {
    SwitchingRules rules;
    const std::array<bool, 5> allEnabled = {true, true, true, true, true};
    const ProfileSwitcher::TimePoint t0{std::chrono::seconds(10)};
    ProfileSwitcher switcher;
    EXPECT_EQ(switcher.NextDeadline(), std::nullopt);

    switcher.Activated({{"game", "", "", ""}, false}, t0);
    EXPECT_EQ(switcher.NextDeadline(), t0 + kSwitchSettleTime);
    switcher.Activated({{"", "", "", ""}, true}, t0 + milliseconds(100));
    EXPECT_EQ(switcher.NextDeadline(), t0 + kSwitchSettleTime) << "own windows change nothing";
    switcher.Activated({{"browser", "", "", ""}, false}, t0 + milliseconds(120));
    EXPECT_EQ(switcher.NextDeadline(), t0 + milliseconds(120) + kSwitchSettleTime);

    switcher.Due(t0 + milliseconds(270), rules, allEnabled, 1);
    EXPECT_EQ(switcher.NextDeadline(), std::nullopt) << "browser is active now";
    switcher.Activated({{"game", "", "", ""}, false}, t0 + milliseconds(300));
    switcher.Activated({{"browser", "", "", ""}, false}, t0 + milliseconds(320));
    EXPECT_EQ(switcher.NextDeadline(), std::nullopt) << "back to the active application";
}

TEST(ProfileSwitcher, ApplicationsDifferByEveryField) {
    SwitchingRules rules;
    ASSERT_TRUE(rules.Add({"Navigator", 3}));
    ASSERT_TRUE(rules.Add({"firefox", 2}));
    const std::array<bool, 5> allEnabled = {true, true, true, true, true};
    const ProfileSwitcher::TimePoint t0{std::chrono::seconds(10)};
    ProfileSwitcher switcher;
    switcher.Activated({{"", "firefox", "Navigator", ""}, false}, t0);
    EXPECT_EQ(switcher.Due(t0 + kSwitchSettleTime, rules, allEnabled, 1), 2);
    // A window of the same class with another instance is another application to switch for.
    switcher.Activated({{"", "Other", "Navigator", ""}, false}, t0 + milliseconds(200));
    EXPECT_EQ(switcher.Due(t0 + milliseconds(350), rules, allEnabled, 2), 3);
}

// Editing the rules while `application` is the active one, the mouse in profile `current`.
struct EditCase {
    const char* what;
    std::string application;
    int current;
    std::function<void(SwitchingRules&)> edit;
    std::optional<int> selected;
    bool anotherWaits = false; // another application is in front, not yet for 150 ms
    bool enabledBefore = true;
};

TEST(ProfileSwitcher, RuleEditsForTheActiveApplicationApplyAtOnce) {
    const EditCase cases[] = {
        {"its rule names another profile", "game", 2,
         [](SwitchingRules& r) {
             r.Add({"game", 4});
         },
         4},
        {"a rule for it is added", "unknown", 1,
         [](SwitchingRules& r) {
             r.Add({"Unknown", 3});
         },
         3},
        {"its rule is removed: the fallback", "game", 2,
         [](SwitchingRules& r) {
             r.Remove("game");
             r.fallback = 4;
         },
         4},
        {"its rule is removed without a fallback: the profile stays", "game", 2,
         [](SwitchingRules& r) { r.Remove("game"); }, std::nullopt},
        {"another application's rule changes", "game", 2,
         [](SwitchingRules& r) {
             r.Add({"browser", 4});
         },
         std::nullopt},
        {"the fallback changes while its rule holds", "game", 4,
         [](SwitchingRules& r) { r.fallback = 1; }, std::nullopt},
        {"the fallback changes for it", "unknown", 1, [](SwitchingRules& r) { r.fallback = 3; }, 3},
        {"its new profile is disabled", "game", 2,
         [](SwitchingRules& r) {
             r.Add({"game", 5});
         },
         std::nullopt},
        {"its new profile is the current one", "game", 4,
         [](SwitchingRules& r) {
             r.Add({"game", 4});
         },
         std::nullopt},
        {"switching is turned off", "game", 1, [](SwitchingRules& r) { r.enabled = false; },
         std::nullopt},
        {"switching is turned on", "game", 1, [](SwitchingRules& r) { r.enabled = true; }, 2, false,
         false},
        {"another application waits to become active", "game", 2,
         [](SwitchingRules& r) {
             r.Add({"game", 4});
         },
         std::nullopt, true},
    };
    const std::array<bool, 5> profileEnabled = {true, true, true, true, false};
    const ProfileSwitcher::TimePoint t0{std::chrono::seconds(10)};
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        SwitchingRules before;
        ASSERT_TRUE(before.Add({"game", 2}));
        ASSERT_TRUE(before.Add({"browser", 3}));
        before.enabled = c.enabledBefore;
        SwitchingRules after = before;
        c.edit(after);

        ProfileSwitcher switcher;
        switcher.Activated({{c.application, "", "", ""}, false}, t0);
        switcher.Due(t0 + kSwitchSettleTime, before, profileEnabled, c.current);
        if (c.anotherWaits) {
            switcher.Activated({{"browser", "", "", ""}, false}, t0 + milliseconds(200));
        }
        EXPECT_EQ(switcher.RulesChanged(before, after, profileEnabled, c.current), c.selected);
    }
}

TEST(ProfileSwitcher, RuleEditsBeforeAnyApplicationWasActiveSelectNothing) {
    SwitchingRules before;
    SwitchingRules after;
    ASSERT_TRUE(after.Add({"game", 2}));
    after.fallback = 3;
    EXPECT_EQ(ProfileSwitcher().RulesChanged(before, after, {true, true, true, true, true}, 1),
              std::nullopt);
}

} // namespace
