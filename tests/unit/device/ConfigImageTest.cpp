/*
 * Checks byte for byte how a Profile becomes the configuration image, and how that image is cut
 * into two upload reports. Each image test fills in a Profile, passes it to BuildConfigImage and
 * compares the result, either whole through ImageOf and SameImage or field by field through Slice.
 * Many offsets and all the expected encodings are written out as numbers, so a changed layout
 * constant or conversion shows up as a failure. The last test needs no Profile: it feeds a made-up
 * pattern straight to BuildUploadReport.
 */
#include "ImageTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>

namespace torvik::test {
namespace {

// Reports every differing offset, so a wrong image says where it went wrong.
testing::AssertionResult SameImage(const ConfigImage& expected, const ConfigImage& actual) {
    std::string differences;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            char line[64];
            std::snprintf(line, sizeof line, "\n  0x%03zx: expected %02x, got %02x", i, expected[i],
                          actual[i]);
            differences += line;
        }
    }
    if (differences.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "images differ:" << differences;
}

// Builds an image that is zero except for the given fields, keyed by offset. Compared with
// SameImage, it therefore also demands zero in every byte not listed. A field must fit inside the
// image, as the copy does not check.
ConfigImage ImageOf(const std::map<std::size_t, Bytes>& fields) {
    ConfigImage image{};
    for (const auto& [offset, bytes] : fields) {
        std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
    }
    return image;
}

TEST(ConfigImageTest, DefaultProfileOfEverySlot) {
    // Colour 0x00FFC9 with its lowest byte first, then the effect byte 1.
    const Bytes led = {0xC9, 0xFF, 0x00, 0x01};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        // Only the slot byte and the digit in the name depend on the slot: slot 0 is "Profile1". A
        // DPI field is a flag and then X and Y, low byte first: 3000 is 0x0BB8, so B8 0B twice.
        // The button entries from 0x065 on are seven bytes apart.
        const ConfigImage expected = ImageOf({
            {0x000, {static_cast<std::uint8_t>(slot)}},
            {0x001, {'P', 'r', 'o', 'f', 'i', 'l', 'e', static_cast<std::uint8_t>('1' + slot)}},
            {0x011, {0x00, 0x08, 0x00, 0x00}},
            {0x015, {1}},
            {0x016, {1}},
            {0x017, led},
            {0x01B, led},
            {0x021, led},
            {0x025, led},
            {0x029, led},
            {0x02D, led},
            {0x032, {2}},
            {0x033, {0x00, 0xB8, 0x0B, 0xB8, 0x0B}}, // 3000
            {0x03C, {0x00, 0x88, 0x13, 0x88, 0x13}}, // 5000
            {0x046, {12}},
            {0x051, {0x00, 0x58, 0x1B, 0x58, 0x1B}}, // 7000
            {0x056, {3}},
            {0x065, {0x00, 0x01, 0, 0, 0, 0, 0x0F}},
            {0x06C, {0x00, 0x02, 0, 0, 0, 0, 0x0F}},
            {0x073, {0x00, 0x04, 0, 0, 0, 0, 0x0F}},
            {0x07A, {0x00, 0x10, 0, 0, 0, 0, 0x0F}},
            {0x081, {0x00, 0x08, 0, 0, 0, 0, 0x0F}},
            {0x088, {0x09, 0xF1, 0, 0, 0, 0, 0x0F}},
        });
        EXPECT_TRUE(SameImage(expected, BuildConfigImage(ProfileInSlot(slot))));
    }
}

TEST(ConfigImageTest, SettingsAtTheirOffsets) {
    Profile profile = ProfileInSlot(3);
    profile.reportInterval = 8;
    profile.enabled = 0x100; // only the low byte travels
    profile.dpiLevelByte = 7;
    profile.separateXY = 1;
    profile.dpi1X = 50;
    profile.dpi1Y = 100;
    profile.dpi2X = 400;
    profile.dpi2Y = 800;
    profile.dpi3X = 10000;
    profile.dpi3Y = 9950;
    profile.angleSnap = 15;
    profile.definedMode = 1;
    profile.definedModeValue = -30;
    const ConfigImage image = BuildConfigImage(profile);

    EXPECT_EQ(image[0x015], 8);
    EXPECT_EQ(image[0x016], 0);
    EXPECT_EQ(image[0x032], 7);
    // X and Y differ at each level, so swapped axes would show. 400 is 0x0190 and travels as 90
    // 01; 9950 is 0x26DE and travels as DE 26.
    EXPECT_EQ(Slice(image, 0x033, 5), (Bytes{1, 0x32, 0x00, 0x64, 0x00}));
    EXPECT_EQ(Slice(image, 0x03C, 5), (Bytes{1, 0x90, 0x01, 0x20, 0x03}));
    EXPECT_EQ(Slice(image, 0x051, 5), (Bytes{1, 0x10, 0x27, 0xDE, 0x26}));
    EXPECT_EQ(Slice(image, 0x048, 2), (Bytes{15, 0}));
    // The leading 3 is the value every default profile has there. The mode follows, then -30 as
    // one two's complement byte: 256 - 30 = 226 = 0xE2.
    EXPECT_EQ(Slice(image, 0x056, 3), (Bytes{3, 1, 0xE2}));
}

TEST(ConfigImageTest, LiftOffDistanceIsSentAsAtMost31) {
    // The distance set and the byte expected. The 32 tells a cap from a mask: keeping only the low
    // five bits would send 0.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {{1, 1}, {31, 31}, {32, 31}, {255, 31}};
    for (const auto& [distance, sent] : cases) {
        Profile profile;
        profile.liftOffDistance = distance;
        EXPECT_EQ(BuildConfigImage(profile)[Image::LiftOffDistance], sent) << int{distance};
    }
}

TEST(ConfigImageTest, NameField) {
    struct Case {
        std::u16string name;
        Bytes field; // all 16 bytes
    };
    // Fifteen characters fit before the closing zero and longer names are cut. Each character
    // becomes one byte: U+00E9 stays E9, the euro sign becomes 80 as in Windows-1252, and others
    // become '?', a single one even for the emoji's surrogate pair. A zero inside the name ends
    // it; the explicit length 5 is needed to get that zero into the string.
    const Case cases[] = {
        {u"ABCDEFGHIJKLMNO",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 0}},
        {u"ABCDEFGHIJKLMNOPQRST",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 0}},
        {u"Caf\u00E9 \u20AC\u4E2D\U0001F600",
         {'C', 'a', 'f', 0xE9, ' ', 0x80, '?', '?', 0, 0, 0, 0, 0, 0, 0, 0}},
        {std::u16string(u"Ab\0cd", 5), {'A', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {u"", Bytes(16, 0)},
    };
    for (const Case& c : cases) {
        Profile profile;
        profile.name = c.name;
        const ConfigImage image = BuildConfigImage(profile);
        EXPECT_EQ(Slice(image, Image::Name, Image::NameFieldSize), c.field);
        EXPECT_EQ(image[Image::SizeField + 1], 0x08); // the field never spills over
    }
}

TEST(ConfigImageTest, LedEntriesFollowTheModeBits) {
    const Bytes c1 = {0x33, 0x22, 0x11}, c2 = {0x66, 0x55, 0x44}, c3 = {0x99, 0x88, 0x77},
                c4 = {0xCC, 0xBB, 0xAA}, off = {0, 0, 0};
    struct Case {
        std::uint32_t ledMode;
        Bytes entries[6]; // colours of entries 0..5
    };
    // Bit 1 lights entry 0 with color1, bit 2 entry 2 with color2, bit 4 entries 3 to 5 with
    // color3, and bit 8 entry 1 with color4. Bit 16 lights nothing, so 25 (16 + 8 + 1) shows just
    // c1 and c4.
    const Case cases[] = {
        {0, {off, off, off, off, off, off}},  {15, {c1, c4, c2, c3, c3, c3}},
        {1, {c1, off, off, off, off, off}},   {2, {off, off, c2, off, off, off}},
        {4, {off, off, off, c3, c3, c3}},     {8, {off, c4, off, off, off, off}},
        {16, {off, off, off, off, off, off}}, {25, {c1, c4, off, off, off, off}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ledMode);
        Profile profile;
        profile.ledMode = c.ledMode;
        profile.ledEffect = 0x113;   // the low byte travels
        profile.color1 = 0xFF112233; // so does only the low three bytes of a colour
        profile.color2 = 0x00445566;
        profile.color3 = 0x00778899;
        profile.color4 = 0x00AABBCC;
        const ConfigImage image = BuildConfigImage(profile);
        for (std::size_t i = 0; i < Image::LedEntryCount; ++i) {
            Bytes expected = c.entries[i];
            // The effect byte is expected in dark entries too; only the colour is zeroed.
            expected.push_back(0x13);
            EXPECT_EQ(Slice(image, Image::LedEntries[i], 4), expected) << "entry " << i;
        }
        // The bytes between entries 1 and 2 and the one after entry 5 belong to no entry and stay
        // zero.
        EXPECT_EQ(Slice(image, 0x01F, 2), (Bytes{0, 0}));
        EXPECT_EQ(image[0x031], 0);
    }
}

TEST(ConfigImageTest, ButtonFunctionTable) {
    struct Case {
        std::uint8_t function;
        std::int16_t param;
        std::uint8_t kind, value;
    };
    // Function and parameter, then the first two bytes of the button's entry. Function 13 turns a
    // Windows virtual-key code into a HID keyboard usage, 0x74 into 0x3E; a code without a
    // mapping, such as 0x7C, goes out unchanged.
    const Case cases[] = {
        {0, 0, 0x00, 0x01},     // Left Click
        {1, 0, 0x00, 0x02},     // Right Click
        {2, 0, 0x00, 0x04},     // Scroll Click
        {3, 0, 0x00, 0x10},     // Forward
        {4, 0, 0x00, 0x08},     // Back
        {5, 0, 0x09, 0xF0},     // Dpi up
        {6, 0, 0x09, 0xF2},     // Dpi down
        {7, 0, 0x09, 0xF1},     // Dpi roll
        {8, 0, 0x08, 0xF1},     // Profile switch roll
        {9, 0, 0x08, 0xF0},     // Profile switch up
        {10, 0, 0x08, 0xF2},    // Profile switch down
        {11, 0, 0x01, 0x01},    // Scroll up
        {12, 0, 0x01, 0xFF},    // Scroll down
        {13, 0x74, 0x02, 0x3E}, // F5
        {13, 0xA3, 0x02, 0xE4}, // right Ctrl
        {13, 0x7C, 0x02, 0x7C}, // F13 has no usage of its own
        {14, 0, 0x03, 0xFE},    // macro without events; the macro area tests cover the rest
        {15, 0, 0xFF, 0x00},    // Disable Button
        {32, 0, 0x09, 0xF3},    // no menu entry
        {16, 0, 0x00, 0x00},    // unknown
        {31, 0, 0x00, 0x00},    // unknown
        {255, 5, 0x00, 0x00},   // unknown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.function} << " param " << c.param);
        Profile profile;
        profile.buttons[2].function = c.function;
        profile.buttons[2].param = c.param;
        const ConfigImage image = BuildConfigImage(profile);
        // Only a macro binding carries an offset, low byte first in bytes 2 and 3: 0x320 gives 20
        // 03. For other functions both bytes are zero.
        const std::uint16_t macroOffset = c.function == 14 ? 0x320 : 0;
        EXPECT_EQ(Slice(image, ButtonSlot(2), DeviceButton::Size),
                  (Bytes{c.kind, c.value, static_cast<std::uint8_t>(macroOffset),
                         static_cast<std::uint8_t>(macroOffset >> 8), 0, 0, 0x0F}));
    }
}

TEST(ConfigImageTest, OnlyTheFirstSixBindingsAreSent) {
    Profile profile;
    // Gives the bindings past the mouse's own buttons a function that would leave nonzero bytes if
    // it were sent.
    for (int k = kMouseButtonCount; k < kBindingCount; ++k) {
        profile.buttons[k].function = ButtonFunction::ScrollUp;
    }
    // Replaces the function just set on binding 6, so that a macro wrongly sent would also show in
    // the macro area.
    BindMacro(profile, 6, 3);
    const ConfigImage image = BuildConfigImage(profile);
    // Four entries of seven bytes make 28; even the 0x0F that ends a sent entry must be missing.
    EXPECT_EQ(Slice(image, ButtonSlot(6), 4 * DeviceButton::Size), Bytes(28, 0));
    EXPECT_EQ(Slice(image, Image::MacroArea, 7), Bytes(7, 0));
}

TEST(UploadReportTest, CarriesOneHalfOfTheImage) {
    ConfigImage image;
    for (std::size_t i = 0; i < image.size(); ++i) {
        // The values run from 1 to 251. As 1024 % 251 is 20, the second half starts with 21 where
        // the first starts with 1, so sending the wrong half cannot pass.
        image[i] = static_cast<std::uint8_t>(i % 251 + 1); // no zero, and the halves differ
    }
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        const UploadReport report = BuildUploadReport(image, 4, page);
        // The 16-byte header, with the slot in byte 5 and the page in byte 6.
        EXPECT_EQ(Slice(report, 0, 16),
                  (Bytes{0x61, 0x08, 0, 0, 0, 4, static_cast<std::uint8_t>(page), 0, 0, 0, 0, 0, 0,
                         0, 0, 0}));
        EXPECT_EQ(Slice(report, 16, 1024), Slice(image, page * 1024, 1024));
        // The first byte after the 1024 copied ones. On page 0, copying one byte too many would
        // leave 21 here.
        EXPECT_EQ(report[1040], 0);
    }
}

} // namespace
} // namespace torvik::test
