/*
 * Checks the byte format of macro files and of the macro list, and how reading copes with damaged
 * data. The writers return a DataStream that the readers take from its start; tests compare its
 * bytes through ToBytes or put altered bytes into a new stream. A macro file is a header of 28
 * bytes plus two per UTF-16 unit of the name, then 32 bytes per event. Both readers treat the item
 * count as a signed upper bound and stop at the first incomplete item, keeping the complete ones
 * before it.
 */
#include "macros/MacroFile.h"

#include <gtest/gtest.h>

using namespace torvik;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const DataStream& stream) {
    return {stream.Bytes().begin(), stream.Bytes().end()};
}

// Every event gets the rectangle of row 0 in a view 200 wide, whatever its position; tests that
// need another one overwrite it.
CEventItem Event(std::uint16_t code, std::uint8_t state, std::int32_t delay, std::uint32_t serial) {
    return {.rect = {4, 5, 198, 23},
            .selected = 0,
            .serial = serial,
            .kind = 16,
            .code = code,
            .state = state,
            .delay = delay};
}

CMacro Macro(const std::u16string& name, std::int32_t id, Rect32 viewRect) {
    CMacro macro;
    macro.name = name;
    macro.id = id;
    macro.viewRect = viewRect;
    return macro;
}

// Name "A", id 16, viewRect (0, 0, 200, 100), the given count, then `records` event records.
Bytes MacroBytes(std::uint32_t count, int records) {
    DataStream stream;
    stream.WriteString(u"A");
    stream.WriteU32(16);
    for (std::uint32_t v : {0u, 0u, 200u, 100u})
        stream.WriteU32(v);
    // Written as given, even when it disagrees with the number of records that follow.
    stream.WriteU32(count);
    CMacro one;
    for (int i = 0; i < records; ++i)
        one.events.push_back(Event(std::uint16_t(i + 1), 0, 0, std::uint32_t(i + 1)));
    // The records come from WriteMacroFile itself: with an empty name its header is exactly 28
    // bytes, and the rest is event data alone.
    const Bytes withRecords = ToBytes(WriteMacroFile(one));
    const Bytes tail(withRecords.begin() + 28, withRecords.end()); // skip the empty header
    Bytes bytes = ToBytes(stream);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

TEST(MacroFile, EmptyMacroIs28Plus2LBytesAndLoadsBackEmpty) {
    CMacro macro = Macro(u"Fire", 16, {0, 0, 320, 240});
    DataStream stream = WriteMacroFile(macro);
    // Name count 4, ID 4, viewRect 16 and event count 4 make 28; the four letters of the name add
    // 8.
    EXPECT_EQ(stream.Length(), 28 + 2 * 4);

    CMacro loaded;
    loaded.events.push_back(Event(1, 0, 0, 1)); // reading replaces what was there
    ASSERT_TRUE(ReadMacroFile(stream, loaded));
    EXPECT_EQ(loaded.name, u"Fire");
    EXPECT_EQ(loaded.id, 16);
    EXPECT_EQ(loaded.viewRect, (Rect32{0, 0, 320, 240}));
    EXPECT_TRUE(loaded.events.empty());
}

TEST(MacroFile, LayoutIsByteExact) {
    CMacro macro = Macro(u"Ab", 17, {0, 0, 300, 200});
    macro.events.push_back({.rect = {4, -13, 298, 5},
                            .selected = 1,
                            .serial = 0x01020304,
                            .kind = 16,
                            .code = 0x01A7,
                            .state = 1,
                            .delay = -2});
    // Numbers are stored low byte first, negative ones in two's complement: code 0x01A7 is A7 01
    // and top -13 is F3 FF FF FF. selected takes four bytes, while kind and state take one each.
    const Bytes expected = {
        0x02, 0x00, 0x00, 0x00, 'A',  0x00, 'b',  0x00, // name
        0x11, 0x00, 0x00, 0x00,                         // id
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // viewRect left, top
        0x2C, 0x01, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00, // viewRect right, bottom
        0x01, 0x00, 0x00, 0x00,                         // event count
        0x10, 0xA7, 0x01, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, // kind, code, state, delay
        0x04, 0x00, 0x00, 0x00, 0xF3, 0xFF, 0xFF, 0xFF, // rect left, top
        0x2A, 0x01, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, // rect right, bottom
        0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01, // selected, serial
    };
    EXPECT_EQ(ToBytes(WriteMacroFile(macro)), expected);
}

TEST(MacroFile, RoundTripKeepsEveryFieldInOrder) {
    CMacro macro = Macro(u"Été ☃", -4, {-1, 2, 300, 2000});
    // Unusual values must pass unchanged: state 7, kind 0xFF, the largest serial and, further
    // down, coordinates exactly at the clamping limits.
    macro.events = {Event(65, 0, 0, 9), Event(65, 1, 250, 2), Event(151, 7, -1, 0xFFFFFFFF)};
    macro.events[1].selected = 1;
    macro.events[2].kind = 0xFF;
    macro.events[2].rect = {-kMaxMacroCoordinate, -90000, kMaxMacroCoordinate, 0};
    DataStream stream = WriteMacroFile(macro);

    CMacro loaded;
    ASSERT_TRUE(ReadMacroFile(stream, loaded));
    EXPECT_EQ(loaded.name, macro.name);
    EXPECT_EQ(loaded.id, macro.id);
    EXPECT_EQ(loaded.viewRect, macro.viewRect);
    EXPECT_EQ(loaded.events, macro.events);
}

// Damaged values are held where the rows' sums on them stay defined: deleting a row moves the
// later ones up a row, laying out subtracts the margin from the view's right edge.
TEST(MacroFile, DamagedRectanglesAreClampedSoTheRowsStillMove) {
    CMacro damaged = Macro(u"Bad", 16, {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX});
    damaged.events = {Event(1, 0, 0, 1), Event(2, 0, 0, 2), Event(3, 0, 0, 3)};
    damaged.events[0].selected = 1;
    // Each coordinate is clamped on its own and none are swapped: left becomes kMax and right
    // -kMax, so the rectangle stays inverted.
    damaged.events[1].rect = {INT32_MAX, INT32_MIN, INT32_MIN + 17, INT32_MIN};
    // One past the limit, -kMax - 1 comes back as -kMax; 7 lies within and stays.
    damaged.events[2].rect = {kMaxMacroCoordinate, -kMaxMacroCoordinate - 1, 7, INT32_MAX};
    DataStream stream = WriteMacroFile(damaged);

    CMacro loaded;
    ASSERT_TRUE(ReadMacroFile(stream, loaded));
    constexpr std::int32_t kMax = kMaxMacroCoordinate;
    EXPECT_EQ(loaded.viewRect, (Rect32{-kMax, kMax, -kMax, kMax}));
    ASSERT_EQ(loaded.events.size(), 3u);
    EXPECT_EQ(loaded.events[0].rect, damaged.events[0].rect) << "a sound row is kept";
    EXPECT_EQ(loaded.events[1].rect, (Rect32{kMax, -kMax, -kMax, -kMax}));
    EXPECT_EQ(loaded.events[2].rect, (Rect32{kMax, -kMax, 7, kMax}));

    DeleteSelectedEvent(loaded);
    // Moving up does not clamp again, so a row may end a row height beyond -kMax; the limit must
    // leave that much room above INT32_MIN.
    EXPECT_EQ(loaded.events[0].rect, (Rect32{kMax, -kMax - kRowHeight, -kMax, -kMax - kRowHeight}));
    EXPECT_EQ(loaded.events[1].rect, (Rect32{kMax, -kMax - kRowHeight, 7, kMax - kRowHeight}));
    LayoutRows(loaded);
    EXPECT_EQ(loaded.events[1].rect, RowRect(loaded.viewRect, 1));
    EXPECT_EQ(loaded.events[1].rect.right, -kMax - kRowRightMargin);
}

TEST(MacroFile, HostileDataReadsOnlyWhatIsThere) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool header;
        std::size_t events;
    };
    // The last of three 32-byte records loses one byte, so two remain readable.
    Bytes cutMidRecord = MacroBytes(3, 3);
    cutMidRecord.resize(cutMidRecord.size() - 1);
    Bytes cutInViewRect = MacroBytes(0, 0);
    // The name takes 6 bytes and the ID 4, so viewRect covers bytes 10 to 25 and a length of 20
    // ends inside it.
    cutInViewRect.resize(20);
    Bytes hugeName = MacroBytes(1, 1);
    hugeName[3] = 0x7F; // name count 0x7F000001

    // The result of ReadMacroFile tells whether the header was complete, not whether all announced
    // events were there: a count of 2^31 - 1 with one record still succeeds. A negative count
    // gives no events, even with records behind it.
    const Case cases[] = {
        {"count 2^31 - 1, one record", MacroBytes(0x7FFFFFFF, 1), true, 1},
        {"count 2^31 is negative", MacroBytes(0x80000000u, 2), true, 0},
        {"count -1", MacroBytes(0xFFFFFFFFu, 1), true, 0},
        {"count 0 with a record", MacroBytes(0, 1), true, 0},
        {"last record cut short", cutMidRecord, true, 2},
        {"ends inside viewRect", cutInViewRect, false, 0},
        {"no data", {}, false, 0},
        {"name longer than the data", hugeName, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataStream stream(c.bytes);
        CMacro macro;
        EXPECT_EQ(ReadMacroFile(stream, macro), c.header);
        EXPECT_EQ(macro.events.size(), c.events);
        // MacroBytes numbers its codes from 1, so this shows that the kept records were read from
        // the right places.
        for (std::size_t i = 0; i < macro.events.size(); ++i)
            EXPECT_EQ(macro.events[i].code, i + 1);
    }
}

TEST(MacroList, BuildsCountAndUtf16PathsAndParsesBack) {
    const std::vector<std::string> paths = {"/home/u/Macros/Fire.macro", "/tmp/Été/x.macro"};
    DataStream stream = BuildMacroList(paths);
    const Bytes bytes = ToBytes(stream);
    const Bytes head = {0x02, 0x00, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00, '/', 0x00, 'h', 0x00};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), head);
    // Lengths count UTF-16 units, not UTF-8 bytes: the second path has 16 units, though É and é
    // take two bytes each in UTF-8. The total is 4 + 54 + 36 = 94.
    EXPECT_EQ(bytes.size(), 4 + (4 + 2 * 25) + (4 + 2 * 16));
    EXPECT_EQ(ParseMacroList(stream), paths);
}

TEST(MacroList, HostileDataReadsOnlyWhatIsThere) {
    auto list = [](std::uint32_t count, std::vector<std::u16string> entries) {
        DataStream stream;
        stream.WriteU32(count);
        for (const auto& entry : entries)
            stream.WriteString(entry);
        return ToBytes(stream);
    };
    Bytes cut = list(2, {u"/a.macro", u"/b.macro"});
    cut.resize(cut.size() - 1);
    Bytes topBit = list(2, {u"/a.macro"});
    // Puts a string count of 0x80000005, with no characters behind it, ahead of the real entry.
    topBit.insert(topBit.begin() + 4, {0x05, 0x00, 0x00, 0x80});

    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> paths;
    };
    // An entry with a top-bit count reads as an empty path and uses up just its four count bytes,
    // so the entry after it is still found. An entry cut short is left out instead.
    const Case cases[] = {
        {"count 2^31 - 1, two entries",
         list(0x7FFFFFFF, {u"/a.macro", u"/b.macro"}),
         {"/a.macro", "/b.macro"}},
        {"count 2^31 is negative", list(0x80000000u, {u"/a.macro"}), {}},
        {"count 0", list(0, {u"/a.macro"}), {}},
        {"second entry cut short", cut, {"/a.macro"}},
        {"an entry with a top-bit count", topBit, {"", "/a.macro"}},
        {"no data", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataStream stream(c.bytes);
        EXPECT_EQ(ParseMacroList(stream), c.paths);
    }
}

} // namespace
