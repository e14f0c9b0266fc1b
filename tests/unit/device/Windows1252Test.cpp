#include "device/Windows1252.h"

#include <gtest/gtest.h>

namespace torvik {
namespace {

TEST(Windows1252Test, Characters) {
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"Profile1", "Profile1"},
        {u"\u00E9", "\xE9"},
        {u"\u00A0\u00FF", "\xA0\xFF"},
        {u"\u20AC", "\x80"},
        {u"\u4E2D", "?"},     // CJK
        {u"\u0100", "?"},     // no best fit: A with macron is not A
        {u"\U0001F600", "?"}, // one character, two UTF-16 units
        {u"\U0001F600\u00E9", "?\xE9"},
        {std::u16string(1, 0xD83D) + u"a", "?a"}, // lone high surrogate
        {std::u16string(1, 0xDE00) + u"a", "?a"}, // lone low surrogate
        {std::u16string(1, 0xD83D), "?"},
        {u"\u0080\u0081\u008D\u009F", "????"}, // C1 controls are not in the code page
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToWindows1252(c.text), c.bytes);
    }
}

TEST(Windows1252Test, TypographicCharactersOfBytes80To9F) {
    const std::u16string text = u"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160"
                                u"\u2039\u0152\u017D\u2018\u2019\u201C\u201D\u2022\u2013\u2014"
                                u"\u02DC\u2122\u0161\u203A\u0153\u017E\u0178";
    std::string bytes;
    for (int b = 0x80; b <= 0x9F; ++b) {
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) {
            bytes.push_back(static_cast<char>(b));
        }
    }
    EXPECT_EQ(ToWindows1252(text), bytes);
}

} // namespace
} // namespace torvik
