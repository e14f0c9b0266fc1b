/*
 * Exercises the text commands that steer the simulated mouse. A line is split into words,
 * ParseSimControl turns them into a SimControlCommand or an error text, and ApplySimControl
 * carries the command out on a VirtualMouse and returns the text to print. The later tests cover
 * the two printed formats, the status lines and the hex dump. No socket is involved, and a fake
 * clock records delays instead of waiting.
 */
#include "sim/SimControl.h"

#include "device/LinkTestSupport.h"

#include <gtest/gtest.h>

namespace torvik {
namespace {

using Kind = SimControlCommand::Kind;

// The expected commands are filled by position: kind, then the count or slot, then the value, then
// the error kind. "late 250 3" names the delay first, yet is stored as count 3 and value 250.
TEST(SimControlTest, ParsesEveryCommand) {
    struct Case {
        const char* line;
        SimControlCommand expected;
    };
    const Case cases[] = {
        {"plug", {Kind::Plug}},
        {"unplug", {Kind::Unplug}},
        {"unplug-after 3", {Kind::UnplugAfter, 3}},
        {"press-profile-button", {Kind::PressProfileButton}},
        {"set-surface 255", {Kind::SetSurface, 0, 255}},
        {"busy 0", {Kind::Busy, 0}},
        {"  busy\t12 ", {Kind::Busy, 12}},
        {"fail 2 crc", {Kind::Fail, 2, 0, TransportError::Crc}},
        {"fail 1 no-device", {Kind::Fail, 1, 0, TransportError::NoDevice}},
        {"late 5000 all", {Kind::Late, VirtualMouse::kEveryTransfer, 5000}},
        {"late 250 3", {Kind::Late, 3, 250}},
        {"late 0 0", {Kind::Late, 0, 0}},
        {"firmware 65535", {Kind::Firmware, 0, 65535}},
        {"status", {Kind::Status}},
        {"dump 4", {Kind::Dump, 4}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<SimControlCommand> command = ParseSimControl(SplitWords(c.line), error);
        // Has to be an ASSERT, since the next line dereferences the command.
        ASSERT_TRUE(command) << c.line << ": " << error;
        EXPECT_EQ(*command, c.expected) << c.line;
    }
}

// Limits are tested one step past the end: 256 for a one-byte quality, 65536 for a two-byte
// version, and slot 5 where 4 is the last. "fail 1 none" is refused too, because a failure without
// an error would contradict itself.
TEST(SimControlTest, RejectsBadLinesWithAReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"", "no command"},
        {"replug", "unknown command 'replug'"},
        {"busy", "usage: busy N"},
        {"plug 1", "usage: plug"},
        {"busy -1", "busy takes a count, not '-1'"},
        {"busy 2x", "busy takes a count"},
        {"busy 99999999999", "busy takes a count"},
        {"dump 5", "dump takes a slot from 0 to 4"},
        {"set-surface 256", "set-surface takes a quality from 0 to 255"},
        {"firmware 65536", "firmware takes a version"},
        {"fail 1 none", "unknown error kind 'none'"},
        {"fail 1 boom", "unknown error kind 'boom'"},
        {"fail 1", "usage: fail N KIND"},
        {"late 100", "usage: late MS N|all"},
        {"late soon 1", "late takes a delay in milliseconds, not 'soon'"},
        {"late -5 1", "late takes a delay in milliseconds, not '-5'"},
        {"late 100 -1", "late takes a count or 'all', not '-1'"},
        {"late 100 every", "late takes a count or 'all', not 'every'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseSimControl(SplitWords(c.line), error)) << c.line;
        // The reason is searched for as a substring, so a table entry may give just the start of a
        // longer message.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
    }
}

TEST(SimControlTest, AppliesCommandsToTheMouse) {
    test::FakeClock clock;
    VirtualMouse mouse(clock);
    // A line that does not parse fails the test but yields an empty string, so the remaining steps
    // still run.
    const auto apply = [&](const char* line) {
        std::string error;
        const std::optional<SimControlCommand> command = ParseSimControl(SplitWords(line), error);
        EXPECT_TRUE(command) << line;
        return command ? ApplySimControl(mouse, *command) : std::string();
    };
    EXPECT_EQ(apply("firmware 392"), "");
    apply("press-profile-button");
    apply("press-profile-button");
    apply("unplug");
    // Two presses move the active slot from 0 to 2, and unplugging does not reset it.
    EXPECT_EQ(apply("status"), "plugged no\nactive 2\nfirmware 392\n");
    apply("plug");
    apply("fail 1 write-fault");
    TransportError error = TransportError::None;
    EXPECT_FALSE(mouse.SetFeature(std::vector<std::uint8_t>(64, 0x60), error));
    EXPECT_EQ(error, TransportError::WriteFault);
    // "fail 1" was used up by the transfer above, so these three succeed. The delay covers two of
    // them, which leaves two recorded pauses of 1500 ms and none for the third.
    apply("late 1500 2");
    for (int transfer = 0; transfer < 3; ++transfer) {
        EXPECT_TRUE(mouse.SetFeature(std::vector<std::uint8_t>(64, 0x60), error));
    }
    EXPECT_EQ(clock.sleeps, test::Pauses(2, std::chrono::milliseconds(1500)));

    VirtualMouse::Memory memory;
    // The first and last byte of the 2048-byte image are marked, so a dump that is cut short or
    // shifted would differ.
    memory.images[3][0] = 0xAB;
    memory.images[3][2047] = 0xCD;
    mouse.SetMemory(memory);
    EXPECT_EQ(apply("dump 3"), FormatHexDump(memory.images[3]));
}

TEST(SimControlTest, StatusRoundTrips) {
    const SimStatus status{true, 4, 393};
    EXPECT_EQ(FormatSimStatus(status), "plugged yes\nactive 4\nfirmware 393\n");
    EXPECT_EQ(ParseSimStatus(FormatSimStatus(status)), status);
    // In order: a line is missing, a word is neither yes nor no, slot 5 is out of range, and a
    // line is left over.
    for (const char* bad :
         {"", "plugged yes\nactive 4\n", "plugged maybe\nactive 0\nfirmware 1\n",
          "plugged no\nactive 5\nfirmware 1\n", "plugged no\nactive 0\nfirmware 1\nextra 1\n"}) {
        EXPECT_FALSE(ParseSimStatus(bad)) << bad;
    }
}

TEST(SimControlTest, HexDumpIsSixteenBytesALineOffsetFirst) {
    std::vector<std::uint8_t> bytes(18);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Steps of 15 give two hex digits with letters and leading zeros, and end exactly at 17 *
        // 15 = 255, or ff. The 18 bytes fill one line and leave two for a short second one.
        bytes[i] = static_cast<std::uint8_t>(i * 15);
    }
    EXPECT_EQ(FormatHexDump(bytes), "0000: 00 0f 1e 2d 3c 4b 5a 69 78 87 96 a5 b4 c3 d2 e1\n"
                                    "0010: f0 ff\n");
    const ConfigImage image{};
    const std::string dump = FormatHexDump(image);
    // 2048 bytes at 16 a line make 128 lines.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 128);
    // A full line has 54 characters: 5 for the offset and its colon, 16 times 3 for the bytes, and
    // the newline. The last one starts at 2032, which is 0x7f0.
    EXPECT_EQ(dump.substr(dump.size() - 54),
              "07f0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n");
}

} // namespace
} // namespace torvik
