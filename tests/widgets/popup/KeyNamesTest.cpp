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
        EXPECT_EQ(KeyName(code), name);
    }
}

} // namespace
