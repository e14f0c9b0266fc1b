/*
 * Checks how BuildConfigImage lays out a profile's macros and what the event counters report for
 * the same kind of profile. A sent macro shows up in two places: the button's 7-byte slot holds
 * its address and event count, and the macro area holds its 7-byte events followed by 7 zero bytes
 * as terminator. The counters work on the profile without an image, so they must agree with the
 * layout on which macros are sent and where they are cut.
 */
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

namespace torvik::test {
namespace {

constexpr auto kKey = static_cast<std::uint8_t>(EventKind::Key);
constexpr auto kMouse = static_cast<std::uint8_t>(EventKind::MouseButton);
constexpr auto kWheel = static_cast<std::uint8_t>(EventKind::Wheel);

Bytes Zeros(std::size_t count) {
    return Bytes(count, 0);
}

// Three events take 21 bytes from 0x320, so macro 0's terminator lies at 0x335 and macro 1 starts
// at 0x33C. An empty macro still gets an address and a terminator of its own.
TEST(MacroAreaTest, TwoMacroButtonsWithThreeAndNoEvents) {
    Profile profile;
    profile.buttons[0] = {0, ButtonFunction::Macro, 7, 0};
    profile.macros[0] = {u"a",
                         7,
                         {KeyEvent(0x41, EventState::Press, 100),
                          KeyEvent(0x41, EventState::Release, 10),
                          {kWheel, MouseCode::WheelDown, 0, (1 << 24) + 5}}};
    profile.buttons[1] = {1, ButtonFunction::Macro, 8, 1};
    profile.macros[1] = {u"empty", 8, {}};
    const ConfigImage image = BuildConfigImage(profile);

    EXPECT_EQ(Slice(image, ButtonSlot(0), 7), (Bytes{0x03, 0x00, 0x20, 0x03, 3, 0, 0x0F}));
    EXPECT_EQ(Slice(image, ButtonSlot(1), 7), (Bytes{0x03, 0xFE, 0x3C, 0x03, 0, 0, 0x0F}));
    EXPECT_EQ(Slice(image, 0x320, 7), (Bytes{0x01, 0x04, 0x00, 0x00, 0x64, 0x00, 0x00}));
    EXPECT_EQ(Slice(image, 0x327, 7), (Bytes{0x01, 0x04, 0x00, 0x01, 0x0A, 0x00, 0x00}));
    // Only the low 24 bits of a delay are sent: (1 << 24) + 5 becomes 05 00 00.
    EXPECT_EQ(Slice(image, 0x32E, 7), (Bytes{0x11, 0x98, 0x00, 0x00, 0x05, 0x00, 0x00}));
    // Both terminators and everything after them stay zero.
    EXPECT_EQ(Slice(image, 0x335, Image::Size - 0x335), Zeros(Image::Size - 0x335));
}

TEST(MacroAreaTest, EventFields) {
    struct Case {
        CMacroEvent event;
        Bytes bytes;
    };
    // An event is kind, code in two bytes, state, then delay in three, low bytes first. Key codes
    // may be translated, as 0x74 is to 0x3E, while 0x1234 goes out unchanged as 34 12. Delay -1
    // keeps its low 24 bits and becomes FF FF FF.
    const Case cases[] = {
        {{kKey, 0x74, 0, 0x123456}, {0x01, 0x3E, 0x00, 0x00, 0x56, 0x34, 0x12}},
        {{kKey, 0x5B, 1, 0}, {0x01, 0xE3, 0x00, 0x01, 0x00, 0x00, 0x00}},
        {{kMouse, MouseCode::Back, 1, 1}, {0x10, 0xA6, 0x00, 0x01, 0x01, 0x00, 0x00}},
        {{kMouse, MouseCode::Left, 0, 0xFFFFFF}, {0x10, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF}},
        {{kWheel, MouseCode::WheelUp, 0, -1}, {0x11, 0x97, 0x00, 0x00, 0xFF, 0xFF, 0xFF}},
        {{kKey, 0x1234, 0, (1 << 24) + 5}, {0x01, 0x34, 0x12, 0x00, 0x05, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        Profile profile;
        BindMacro(profile, 0, 0);
        profile.macros[0].events = {c.event};
        EXPECT_EQ(Slice(BuildConfigImage(profile), Image::MacroArea, 7), c.bytes)
            << "code " << c.event.code << " delay " << c.event.delay;
    }
}

TEST(MacroAreaTest, MacroIsFoundByTheBindingIndex) {
    Profile profile;
    // The first field, 7, picks the copy. macros[3] has the same ID and sits at the button's own
    // number, so a lookup by button or by first matching ID would send key 0x43 instead.
    profile.buttons[3] = {7, ButtonFunction::Macro, 42, 3};
    profile.macros[7] = {u"m", 42, {KeyEvent(0x42, EventState::Release, 9)}};
    profile.macros[3] = {u"other", 42, {KeyEvent(0x43, EventState::Press, 1)}};
    const ConfigImage image = BuildConfigImage(profile);
    EXPECT_EQ(Slice(image, ButtonSlot(3), 7), (Bytes{0x03, 0x00, 0x20, 0x03, 1, 0, 0x0F}));
    EXPECT_EQ(Slice(image, 0x320, 7), (Bytes{0x01, 0x05, 0x00, 0x01, 0x09, 0x00, 0x00}));
}

TEST(MacroAreaTest, MacroOfAnotherIdIsSentEmpty) {
    Profile profile;
    BindMacro(profile, 0, 5, 3);
    profile.buttons[0].param = 4; // the copy still holds macro 3
    BindMacro(profile, 1, 1, 9);
    const ConfigImage image = BuildConfigImage(profile);

    // The differing IDs drop all five events but not the macro's place: slot 0 points at a lone
    // terminator at 0x320, and the next macro starts 7 bytes on, at 0x327.
    EXPECT_EQ(Slice(image, ButtonSlot(0), 7), (Bytes{0x03, 0xFE, 0x20, 0x03, 0, 0, 0x0F}));
    EXPECT_EQ(Slice(image, 0x320, 7), Zeros(7));
    EXPECT_EQ(Slice(image, ButtonSlot(1), 7), (Bytes{0x03, 0xFE, 0x27, 0x03, 1, 0, 0x0F}));
    EXPECT_EQ(Slice(image, 0x327, 7), (Bytes{0x01, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00}));
    EXPECT_EQ(SentMacroEventCount(profile), 1);
}

TEST(MacroAreaTest, MacroIsCutAfter128Events) {
    Profile profile;
    BindMacro(profile, 0, 200);
    BindMacro(profile, 1, 2);
    const ConfigImage image = BuildConfigImage(profile);

    EXPECT_EQ(Slice(image, ButtonSlot(0), 7), (Bytes{0x03, 0xFE, 0x20, 0x03, 128, 0, 0x0F}));
    // The 128th event starts at 0x320 + 127 * 7 = 0x699. BindMacro's events carry their number,
    // counted from 1, as delay, so the 128 below shows which one came last.
    const std::size_t last = Image::MacroArea + 127 * 7;
    EXPECT_EQ(Slice(image, last, 7), (Bytes{0x01, 0x04, 0x00, 0x00, 128, 0x00, 0x00}));
    EXPECT_EQ(Slice(image, last + 7, 7), Zeros(7));
    // Seven bytes for the last event and seven for the terminator give 0x699 + 14 = 0x6A7; the 72
    // events cut off take no room.
    const std::uint16_t next = last + 14;
    EXPECT_EQ(Slice(image, ButtonSlot(1), 7),
              (Bytes{0x03, 0xFE, static_cast<std::uint8_t>(next),
                     static_cast<std::uint8_t>(next >> 8), 2, 0, 0x0F}));
    EXPECT_EQ(SentMacroEventCount(profile), 130);
}

// Byte 1 of a macro slot tells the mouse whether the macro it gets releases anything.
TEST(MacroAreaTest, MacroWithoutReleaseIsMarked) {
    struct Case {
        const char* what;
        std::vector<CMacroEvent> events;
        std::uint8_t value;
    };
    // A release that the mouse does not receive must not count, so it sits at position 129, just
    // past the cut.
    std::vector<CMacroEvent> releaseAfterTheCut(128, KeyEvent(0x41, EventState::Press, 1));
    releaseAfterTheCut.push_back(KeyEvent(0x41, EventState::Release, 1));
    // Only state 1 is a release, for keys and mouse buttons alike. One release among the sent
    // events is enough for 0x00.
    const Case cases[] = {
        {"no events", {}, 0xFE},
        {"presses only", {KeyEvent(0x41, EventState::Press, 1), {kWheel, 151, 0, 5}}, 0xFE},
        {"key release",
         {KeyEvent(0x41, EventState::Press, 1), KeyEvent(0x41, EventState::Release, 1)},
         0x00},
        {"release only", {KeyEvent(0x41, EventState::Release, 1)}, 0x00},
        {"mouse release", {{kMouse, MouseCode::Left, 1, 1}}, 0x00},
        {"state 2", {{kKey, 0x41, 2, 1}}, 0xFE},
        {"release after the 128th event", releaseAfterTheCut, 0xFE},
    };
    for (const Case& c : cases) {
        Profile profile;
        BindMacro(profile, 4, 0);
        profile.macros[4].events = c.events;
        EXPECT_EQ(BuildConfigImage(profile)[ButtonSlot(4) + 1], c.value) << c.what;
    }
}

// The limit goes by what is sent; the user is told what the macros hold and which were cut.
TEST(MacroAreaTest, EventLimit) {
    struct Case {
        std::vector<int> eventsPerButton;
        int sent;
        bool exceeds;
        int held;
        std::vector<CutMacro> cut;
    };
    // Sent is the sum of the counts, each capped at 128; held is the plain sum. The limit of 164
    // may be reached: {36, 200} sends 36 + 128 = 164 and passes although 236 are held, while {128,
    // 37} sends 165 and exceeds it.
    const Case cases[] = {
        {{}, 0, false, 0, {}},
        {{28, 28, 28, 28, 28, 28}, 168, true, 168, {}},
        {{28, 28, 28, 28, 28, 24}, 164, false, 164, {}},
        {{128, 36}, 164, false, 164, {}},
        {{128, 37}, 165, true, 165, {}},
        {{129}, 128, false, 129, {{u"m1", 129}}},
        {{200}, 128, false, 200, {{u"m1", 200}}},
        {{36, 200}, 164, false, 236, {{u"m2", 200}}},
        {{200, 42}, 170, true, 242, {{u"m1", 200}}},
        {{200, 200, 200, 200, 200, 200},
         768,
         true,
         1200,
         {{u"m1", 200}, {u"m2", 200}, {u"m3", 200}, {u"m4", 200}, {u"m5", 200}, {u"m6", 200}}},
    };
    for (const Case& c : cases) {
        Profile profile;
        for (std::size_t k = 0; k < c.eventsPerButton.size(); ++k) {
            BindMacro(profile, static_cast<int>(k), c.eventsPerButton[k]);
            profile.macros[k].name = u"m" + std::u16string(1, char16_t(u'1' + k));
        }
        SCOPED_TRACE(testing::PrintToString(c.eventsPerButton));
        EXPECT_EQ(SentMacroEventCount(profile), c.sent);
        EXPECT_EQ(ExceedsMacroEventLimit(profile), c.exceeds);
        EXPECT_EQ(HeldMacroEventCount(profile), c.held);
        EXPECT_EQ(CutMacros(profile), c.cut);
    }
}

TEST(MacroAreaTest, UnsentMacrosDoNotCount) {
    Profile profile;
    BindMacro(profile, 0, 100, 5);
    profile.buttons[0].param = 6;                          // copy of another macro
    BindMacro(profile, 1, 100);                            // not a macro binding any more:
    profile.buttons[1].function = ButtonFunction::Forward; // the copy stays behind
    BindMacro(profile, 6, 100);                            // binding 6 is never sent
    profile.buttons[2] = {9, ButtonFunction::Macro, 0, 2}; // index outside the copies
    // A bound macro of 200 events would be listed by CutMacros, so the empty list below shows that
    // unsent macros are skipped there too.
    profile.macros[0].events.resize(200);                  // held by the copy, still not sent
    EXPECT_EQ(SentMacroEventCount(profile), 0);
    EXPECT_EQ(HeldMacroEventCount(profile), 0);
    EXPECT_TRUE(CutMacros(profile).empty());
    EXPECT_FALSE(ExceedsMacroEventLimit(profile));
}

TEST(MacroAreaTest, OverLimitProfileStaysInsideTheImage) {
    Profile profile;
    for (int k = 0; k < kMouseButtonCount; ++k) {
        BindMacro(profile, k, 128);
    }
    // The macros need more room than the image has. A slot still announces the full count of 128,
    // while the event data stops at the image's end, even in the middle of an event.
    const ConfigImage image = BuildConfigImage(profile);
    // Macro 1 starts after macro 0's 128 events and terminator; the image ends with the
    // kind and code of its event 49.
    const std::size_t macro1 = Image::MacroArea + 129 * 7;
    EXPECT_EQ(
        Slice(image, ButtonSlot(1) + 2, 4),
        (Bytes{static_cast<std::uint8_t>(macro1), static_cast<std::uint8_t>(macro1 >> 8), 128, 0}));
    EXPECT_EQ(Slice(image, Image::Size - 2, 2), (Bytes{0x01, 0x04}));
}

} // namespace
} // namespace torvik::test
