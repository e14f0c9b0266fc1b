/*
 * Pins the byte format of the data stream and the helpers that move it to and from files and text.
 * Values are written one after another without tags, so a reader must ask for the same types in
 * the same order. Reads report failure by their result and leave the target as it was, and one
 * failure ends reading for good. The file tests then check that just the written bytes are stored,
 * and the text tests what happens to malformed input.
 */
#include "profiles/DataStream.h"

#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace torvik;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Copies the stream's bytes into a vector, for comparing or for building a second stream to read
// from.
std::vector<std::uint8_t> Written(const DataStream& stream) {
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

TEST(DataStream, WritesLittleEndian) {
    DataStream out;
    out.WriteU8(0xAB);
    out.WriteU16(0x1234);
    out.WriteU32(0xDEADBEEF);
    EXPECT_THAT(Written(out), ElementsAre(0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE));
}

// A string is a 32-bit count of UTF-16 units followed by the units, low byte first. A number is
// stored as its decimal text in the same form, so -7 becomes a count of 2, then '-' and '7'.
TEST(DataStream, StringsAreCountedUtf16WithoutTerminator) {
    DataStream out;
    out.WriteString(u"Profile1");
    out.WriteNumberText(65481);
    out.WriteNumberText(-7);
    EXPECT_THAT(Written(out), ElementsAreArray<std::uint8_t>(
                                  {0x08, 0, 0,   0, 'P', 0, 'r',  0, 'o', 0, 'f', 0, 'i', 0,
                                   'l',  0, 'e', 0, '1', 0, 0x05, 0, 0,   0, '6', 0, '5', 0,
                                   '4',  0, '8', 0, '1', 0, 0x02, 0, 0,   0, '-', 0, '7', 0}));
}

// When a write does not fit, the capacity grows by the larger of 1024 and twice the write. Adding
// 1025 bytes to a capacity of 1024 gives 1024 + 2050 = 3074, while 300 bytes into an empty stream
// give 1024, since 600 is less. A write that fits changes nothing.
TEST(DataStream, GrowsByTwiceTheWriteOrAtLeast1024) {
    struct Case {
        std::int32_t initial;
        std::int32_t firstWrite;
        std::int32_t expectedCapacity;
    };
    for (const Case& c : {Case{0, 1, 1024}, Case{1024, 1024, 1024}, Case{1024, 1025, 1024 + 2050},
                          Case{10, 4, 10}, Case{10, 600, 10 + 1200}, Case{0, 300, 1024}}) {
        DataStream out(c.initial);
        out.WriteBytes(std::vector<std::uint8_t>(static_cast<std::size_t>(c.firstWrite), 7));
        EXPECT_EQ(out.Capacity(), c.expectedCapacity) << c.initial << " + " << c.firstWrite;
        EXPECT_EQ(out.Length(), c.firstWrite);
    }
}

TEST(DataStream, ReadsBackWhatWasWritten) {
    DataStream out;
    out.WriteU8(200);
    out.WriteU16(0xFFFB);
    out.WriteU32(0x80000001);
    out.WriteString(u"Fire \u00e9\U0001F600");
    out.WriteNumberText(-123);
    // These four values are read back below as one rectangle, whose last field shows 0xFFFFFFFF as
    // -1.
    for (std::uint32_t v : {1u, 2u, 3u, 0xFFFFFFFFu}) {
        out.WriteU32(v);
    }
    DataStream in(Written(out));
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::int32_t i32 = 0, number = 0;
    std::u16string text;
    Rect32 rect;
    // The && chain keeps the reads in the order of the writes and stops at the first failure, so
    // the comparisons below never look at values that were not read.
    ASSERT_TRUE(in.ReadU8(u8) && in.ReadI16(i16) && in.ReadI32(i32) && in.ReadString(text) &&
                in.ReadNumberText(number) && in.ReadRect(rect));
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(i16, -5);
    EXPECT_EQ(i32, static_cast<std::int32_t>(0x80000001));
    // The last character lies outside the 16-bit range and takes two units, so the stored count is
    // 8 although the text has 7 characters.
    EXPECT_EQ(text, u"Fire \u00e9\U0001F600");
    EXPECT_EQ(number, -123);
    EXPECT_EQ(rect, (Rect32{1, 2, 3, -1}));
    EXPECT_EQ(in.Remaining(), 0);
}

TEST(DataStream, ReadPastTheEndFailsLeavesValueAndStaysExhausted) {
    DataStream in(std::vector<std::uint8_t>{0x01, 0x02, 0x03});
    std::uint32_t value = 77;
    // Four bytes are wanted and three are there. The failed read does not hand out part of the
    // value, and it uses up the stream, so a later, smaller read cannot pick up from a wrong
    // position.
    EXPECT_FALSE(in.ReadU32(value));
    EXPECT_EQ(value, 77u);
    std::uint8_t byte = 9;
    EXPECT_FALSE(in.ReadU8(byte)) << "a byte is left, but reading stopped at the first miss";
    EXPECT_EQ(byte, 9);
    EXPECT_TRUE(in.Exhausted());
}

// The count is checked against the bytes that are left before any memory is set aside. Otherwise
// six bytes of damaged input, claiming 2^31 - 1 units, could ask for almost 4 GB.
TEST(DataStream, StringCountsThatDoNotFitAreRefusedBeforeAllocating) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool ok;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, true, u""},
        {{0xFF, 0xFF, 0xFF, 0xFF}, true, u""},           // top bit set: empty
        {{0x00, 0x00, 0x00, 0x80, 'x', 0}, true, u""},   // top bit set: empty, units stay unread
        {{0xFF, 0xFF, 0xFF, 0x7F, 'x', 0}, false, u"?"}, // 2^31 - 1 units claimed
        {{0x02, 0, 0, 0, 'a', 0, 'b'}, false, u"?"},     // half a unit short
        {{0x02, 0, 0}, false, u"?"},                     // count itself cut
    };
    for (const Case& c : cases) {
        DataStream in(c.bytes);
        // The marker tells a refused read, which leaves it in place, from a successful empty
        // string, which replaces it.
        std::u16string text = u"?";
        EXPECT_EQ(in.ReadString(text), c.ok);
        EXPECT_EQ(text, c.expected);
    }
}

// Leading blanks are skipped, one sign is accepted and digits are taken up to the first other
// character, so "+7x9" gives 7. Text without digits gives 0, and values out of range stop at the
// nearest 32-bit limit.
TEST(DataStream, NumberTextFollowsWtol) {
    struct Case {
        std::u16string text;
        std::int32_t value;
    };
    for (const Case& c : {Case{u"65481", 65481}, Case{u"  -42", -42}, Case{u"+7x9", 7},
                          Case{u"", 0}, Case{u"abc", 0}, Case{u"99999999999", INT32_MAX},
                          Case{u"-99999999999", INT32_MIN}, Case{u"\t12 3", 12}}) {
        EXPECT_EQ(TextToLong(c.text), c.value) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(WholeFile, WriteCreatesFoldersAndReadReturnsTheBytes) {
    test::TempFolder folder;
    const std::string path = folder / "a/b/c.dat";
    // The capacity is far above the 14 bytes used (4 for the count, 5 * 2 for the text), so
    // writing the whole buffer would show in the file's size.
    DataStream out(1024);
    out.WriteString(u"hello");
    ASSERT_TRUE(WriteWholeFile(path, out));
    EXPECT_EQ(test::ReadBytes(path).size(), 14u) << "only the written length, not the capacity";

    DataStream in;
    ASSERT_TRUE(ReadWholeFile(path, 14, in));
    EXPECT_EQ(in.Length(), 14);
    // The stream that was read is sized to the file, without the spare room a written one may
    // have.
    EXPECT_EQ(in.Capacity(), 14);
    std::u16string text;
    EXPECT_TRUE(in.ReadString(text));
    EXPECT_EQ(text, u"hello");
}

TEST(WholeFile, FailuresAreReportedAndKeepTheOldFile) {
    test::TempFolder folder;
    DataStream in;
    EXPECT_FALSE(ReadWholeFile(folder / "missing", 100, in));
    EXPECT_FALSE(ReadWholeFile(folder.str(), 100, in)) << "a folder is not a file";

    test::WriteBytes(folder / "blocker", {1, 2, 3});
    DataStream out;
    out.WriteU32(5);
    EXPECT_FALSE(WriteWholeFile(folder / "blocker/inside.dat", out)) << "parent is a file";
    EXPECT_FALSE(WriteWholeFile(folder.str(), out)) << "target is a folder";
    EXPECT_THAT(test::ReadBytes(folder / "blocker"), ElementsAre(1, 2, 3));
    // The blocker is the one entry that should be left after both failed writes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.str()), {}), 1)
        << "no temporary file left behind";
}

TEST(TextEncoding, RoundTripsAndReplacesMalformedInput) {
    EXPECT_EQ(Utf8ToUtf16("Fire \xC3\xA9\xF0\x9F\x98\x80"), u"Fire \u00e9\U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"Fire \u00e9\U0001F600"), "Fire \xC3\xA9\xF0\x9F\x98\x80");
    // A cut sequence becomes one replacement character, but each byte of the overlong form becomes
    // its own. Decoding that form to "/" would let a separator slip past a check made on the raw
    // bytes.
    EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");         // cut sequence
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD"); // overlong "/"
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

} // namespace
