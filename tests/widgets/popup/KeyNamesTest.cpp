#include "pages/keys/KeyNames.h"

#include <gtest/gtest.h>

using namespace torvik;

namespace {

struct NameCase {
    int virtualKey;
    const char* name;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << std::hex << c.virtualKey;
}

class KeyNames : public testing::TestWithParam<NameCase> {};

TEST_P(KeyNames, NameOfTheCode) {
    EXPECT_EQ(KeyName(GetParam().virtualKey).toStdString(), GetParam().name)
        << std::hex << GetParam().virtualKey;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyNames,
    testing::Values(
        // The keys bound most: movement, modifiers, editing and paging keys.
        NameCase{0x57, "W"}, NameCase{0x20, "SPACE"}, NameCase{0x09, "TAB"}, NameCase{0x08, "BACK"},
        NameCase{0x14, "CAPS LOCK"}, NameCase{0xA1, "Right SHIFT"}, NameCase{0xA2, "Left CONTROL"},
        NameCase{0xA3, "Right CONTROL"}, NameCase{0xA4, "Left ALT"}, NameCase{0x25, "LEFT ARROW"},
        NameCase{0x27, "RIGHT ARROW"}, NameCase{0x28, "DOWN ARROW"}, NameCase{0x21, "PAGE UP"},
        NameCase{0x22, "PAGE DOWN"}, NameCase{0x24, "HOME"}, NameCase{0x23, "END"},
        NameCase{0x2D, "INS"}, NameCase{0x2E, "DEL"}, NameCase{0x13, "PAUSE"},
        NameCase{0x5B, "Left Window"}, NameCase{0xA7, "Browser Forward"}, NameCase{0x74, "F5"},
        NameCase{0x35, "5"}, NameCase{0x6A, "*"}, NameCase{0xBA, ";"}, NameCase{0xBC, ","},
        // Ranges, both ends.
        NameCase{0x30, "0"}, NameCase{0x39, "9"}, NameCase{0x41, "A"}, NameCase{0x5A, "Z"},
        NameCase{0x70, "F1"}, NameCase{0x7B, "F12"}, NameCase{0x87, "F24"},
        // Keypad digits and operators share the main keyboard's texts.
        NameCase{0x60, "0"}, NameCase{0x69, "9"}, NameCase{0x6B, "+"}, NameCase{0xBB, "+"},
        NameCase{0x6D, "-"}, NameCase{0xBD, "-"}, NameCase{0x6E, "."}, NameCase{0xBE, "."},
        NameCase{0x6F, "/"}, NameCase{0xBF, "/"},
        // Trailing blanks are part of the names.
        NameCase{0x26, "UP ARROW "}, NameCase{0xAF, "Volume Up "}, NameCase{0xAE, "Volume Down"},
        NameCase{0x01, "Left Button"}, NameCase{0x0D, "ENTER"}, NameCase{0x1B, "ESC"},
        NameCase{0x2C, "PRINT SCREEN"}, NameCase{0x2F, "HELP"}, NameCase{0x5D, "Application"},
        NameCase{0xA0, "Left SHIFT"}, NameCase{0xA5, "Right ALT"}, NameCase{0xA6, "Browser Back"},
        NameCase{0xA8, "Browser Refresh"}, NameCase{0xDC, "\\"}, NameCase{0xDE, "'"},
        NameCase{0xC0, "`"}, NameCase{0xFF, "Fn"},
        // Codes without a name.
        NameCase{0x00, ""}, NameCase{0x03, ""}, NameCase{0x3A, ""}, NameCase{0x5E, ""},
        NameCase{0x6C, ""}, NameCase{0x88, ""}, NameCase{0xA9, ""}, NameCase{0xE2, ""},
        NameCase{0x100, ""}, NameCase{-1, ""}));

TEST(KeyNameTable, HoldsTheRangesAndTheSingleCodesOnly) {
    // 10 + 10 digits, 26 letters, 24 function keys and 59 single codes (0xA6 among them).
    EXPECT_EQ(KeyNameTable().size(), 129u);
    for (const auto& [code, name] : KeyNameTable()) {
        EXPECT_FALSE(name.isEmpty()) << std::hex << code;
    }
}

} // namespace
