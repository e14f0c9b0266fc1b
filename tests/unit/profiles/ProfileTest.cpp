/*
 * Checks the profile record itself: the defaults and names it is created with, what a reset keeps,
 * and how a button binding and the macro copy in the same slot work together. The last test covers
 * the step from a profile to pointer settings, one small edit of a default profile per case.
 */
#include "profiles/Profile.h"

#include "profiles/PointerSettings.h"

#include <gtest/gtest.h>

using namespace torvik;

namespace {

ProfileMacro MacroWithEvents(std::u16string name, std::int32_t id, int events) {
    ProfileMacro macro{std::move(name), id, {}};
    for (int i = 0; i < events; ++i) {
        // States alternate 0 and 1 and delays grow by 10, so three events have delays 0, 10 and 20
        // and a swapped or lost event would be noticed.
        macro.events.push_back({1, 0x41, static_cast<std::uint8_t>(i % 2), 10 * i});
    }
    return macro;
}

TEST(Profile, RecordIHasItsSlotNameAndFile) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const Profile profile = CreateProfileRecord(slot, "/data/Profiles");
        EXPECT_EQ(profile.slot, slot);
        // Slots count from 0 but names and files from 1: slot 0 is "Profile1" in Default1.profile.
        // Adding the slot to the character '1' gives a single digit, so this holds for up to nine
        // slots.
        EXPECT_EQ(profile.name, u"Profile" + std::u16string(1, char16_t(u'1' + slot)));
        EXPECT_EQ(profile.filePath,
                  "/data/Profiles/Default" + std::to_string(slot + 1) + ".profile");
        Profile defaults;
        defaults.slot = profile.slot;
        defaults.name = profile.name;
        defaults.filePath = profile.filePath;
        EXPECT_EQ(profile, defaults) << "every other field keeps its default";
    }
}

TEST(Profile, DefaultButtonsAndMacros) {
    const Profile profile;
    const std::uint8_t functions[kBindingCount] = {0, 1, 2, 3, 4, 7, 15, 15, 15};
    for (int i = 0; i < kBindingCount; ++i) {
        EXPECT_EQ(profile.buttons[i].index, i);
        EXPECT_EQ(profile.buttons[i].function, functions[i]);
        EXPECT_EQ(profile.buttons[i].param, 0);
        EXPECT_EQ(profile.macros[i], ProfileMacro{});
    }
    EXPECT_EQ(profile.color1, 65481u);
}

TEST(Profile, ResetKeepsNameSlotPathDefaultFunctionsAndMacros) {
    Profile profile = CreateProfileRecord(3, "/p");
    profile.enabled = 0;
    profile.name = u"Sniper";
    profile.dpi1X = 400;
    profile.ledMode = 0;
    profile.accelerationLevel = 3;
    // The default function is set to Back on purpose of the last check: after the reset the button
    // does Forward, the standard function of button 3, while defaultFunction still says Back. The
    // reset does not go by that field.
    profile.buttons[3] = {3, ButtonFunction::Macro, 17, ButtonFunction::Back};
    profile.macros[3] = MacroWithEvents(u"Fire", 17, 2);

    ResetToDefaults(profile);

    Profile expected = CreateProfileRecord(3, "/p");
    expected.name = u"Sniper";
    expected.buttons[3].defaultFunction = ButtonFunction::Back;
    expected.macros[3] = MacroWithEvents(u"Fire", 17, 2);
    EXPECT_EQ(profile, expected);
    EXPECT_EQ(profile.enabled, 1u);
    EXPECT_EQ(profile.buttons[3].function, ButtonFunction::Forward);
}

TEST(Profile, AttachMacro) {
    const ProfileMacro fire = MacroWithEvents(u"Fire", 16, 3);
    struct Case {
        const char* what;
        std::uint8_t function;
        const ProfileMacro* macro;
        ButtonBinding expectedBinding;
        ProfileMacro expectedCopy;
    };
    const ProfileMacro old = MacroWithEvents(u"Old", 20, 1);
    // The binding's index 4 selects the macro slot. Without a macro the button falls back to its
    // default function with param 0 and the old copy stays; with one, the copy in slot 4 is
    // replaced. A binding to another function changes nothing, even when a macro is passed.
    const Case cases[] = {
        {"macro gone: default function",
         ButtonFunction::Macro,
         nullptr,
         {4, ButtonFunction::Back, 0, ButtonFunction::Back},
         old},
        {"macro present: copy replaced",
         ButtonFunction::Macro,
         &fire,
         {4, ButtonFunction::Macro, 16, ButtonFunction::Back},
         fire},
        {"not a macro binding: nothing",
         ButtonFunction::DpiUp,
         &fire,
         {4, ButtonFunction::DpiUp, 16, ButtonFunction::Back},
         old},
    };
    for (const Case& c : cases) {
        Profile profile;
        profile.macros[4] = old;
        // A reference into the profile, so AttachMacro changes the profile's own button and the
        // macro beside it.
        ButtonBinding& binding = profile.buttons[4];
        binding = {4, c.function, 16, ButtonFunction::Back};
        AttachMacro(c.macro, binding, profile);
        EXPECT_EQ(binding, c.expectedBinding) << c.what;
        EXPECT_EQ(profile.macros[4], c.expectedCopy) << c.what;
    }
}

TEST(Profile, BoundMacroNameOutsideTheNineSlotsIsEmpty) {
    Profile profile;
    profile.macros[8].name = u"Last";
    EXPECT_EQ(BoundMacroName(profile, {8, ButtonFunction::Macro, 1, 0}), u"Last");
    // 9 is the first index past the macro array and 255 the largest the byte can hold; both must
    // give an empty name instead of reading outside the array.
    EXPECT_EQ(BoundMacroName(profile, {9, ButtonFunction::Macro, 1, 0}), u"");
    EXPECT_EQ(BoundMacroName(profile, {255, ButtonFunction::Macro, 1, 0}), u"");
}

TEST(PointerSettings, ValuesFromTheProfile) {
    struct Case {
        const char* what;
        void (*edit)(Profile&);
        PointerSettingValues expected;
    };
    // A double-click value of 1400 becomes 200 and pointer speed 1 becomes 2. Page scrolling is
    // -1, line scrolling wins if both are on, and with neither there is no wheel value.
    // Acceleration stays at zeros until it is switched on; level n then takes entry n - 1 of the
    // table, and a level outside it, such as 9, takes the first.
    const Case cases[] = {
        {"defaults", [](Profile&) {}, {800, 10, 2, {0, 0, 0}}},
        {"slider ends",
         [](Profile& p) { p.doubleClickValue = 1400, p.pointerSpeed = 1; },
         {200, 2, 2, {0, 0, 0}}},
        {"page scroll",
         [](Profile& p) { p.scrollByLines = 0, p.scrollByPage = 1; },
         {800, 10, -1, {0, 0, 0}}},
        {"lines win over page",
         [](Profile& p) { p.scrollByPage = 1, p.scrollLines = 6; },
         {800, 10, 6, {0, 0, 0}}},
        {"no wheel setting",
         [](Profile& p) { p.scrollByLines = 0; },
         {800, 10, std::nullopt, {0, 0, 0}}},
        {"level off", [](Profile& p) { p.accelerationLevel = 3; }, {800, 10, 2, {0, 0, 0}}},
        {"level 1", [](Profile& p) { p.accelerationOn = 1; }, {800, 10, 2, kAccelerationLevels[0]}},
        {"level 2",
         [](Profile& p) { p.accelerationOn = 1, p.accelerationLevel = 2; },
         {800, 10, 2, kAccelerationLevels[1]}},
        {"level 3",
         [](Profile& p) { p.accelerationOn = 1, p.accelerationLevel = 3; },
         {800, 10, 2, kAccelerationLevels[2]}},
        {"bad level",
         [](Profile& p) { p.accelerationOn = 1, p.accelerationLevel = 9; },
         {800, 10, 2, kAccelerationLevels[0]}},
    };
    for (const Case& c : cases) {
        Profile profile;
        c.edit(profile);
        EXPECT_EQ(ApplyWindowsMouseSettings(profile), c.expected) << c.what;
    }
    for (const auto& level : kAccelerationLevels) {
        EXPECT_NE(level[2], 0) << "every level must switch acceleration on";
    }
}

} // namespace
