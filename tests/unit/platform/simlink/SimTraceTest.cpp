/*
 * Pins the text of the simulator's transfer trace and the way it reaches a file. Hand-made records
 * go through the formatter first, where the time is a plain argument and whole lines can be
 * compared. Then a virtual mouse drives a trace file through its listener, with real times, so
 * only the shape and order of the times are checked. Opening a file in a missing folder must fail
 * with a message.
 */
#include "sim/SimTrace.h"

#include "TestFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace torvik::test {
namespace {

using Direction = TraceRecord::Direction;
using std::chrono::microseconds;

TraceRecord Record(Direction direction, std::uint8_t id, std::uint8_t command) {
    TraceRecord record;
    record.direction = direction;
    record.reportId = id;
    record.command = command;
    return record;
}

// Times are given in microseconds and printed as milliseconds with three decimals, so 12345
// becomes 12.345 and 7 becomes 0.007. A set on 0x61 shows slot and page, a set on 0x60 shows
// sub-command and slot, and a get shows its status.
TEST(SimTraceTest, FormatsEachKindOfTransfer) {
    TraceRecord page = Record(Direction::Set, 0x61, 0x08);
    page.slot = 2;
    page.page = 1;
    TraceRecord select = Record(Direction::Set, 0x60, 0x04);
    select.slot = 4;
    TraceRecord analysis = Record(Direction::Set, 0x60, 0x05);
    analysis.subCommand = 0x02;
    TraceRecord answer = Record(Direction::Get, 0x60, 0x04);
    answer.status = 4;
    // Keeps status 4 from the copied record, so the expected line also proves that an error takes
    // the place of the status on a get. On a set the error is added after the usual fields.
    TraceRecord failedGet = answer;
    failedGet.error = TransportError::Crc;
    TraceRecord failedSet = page;
    failedSet.error = TransportError::NoDevice;

    struct Case {
        microseconds time;
        TraceRecord record;
        const char* line;
    };
    const Case cases[] = {
        {microseconds(12345), page, "12.345 set 0x61 cmd=0x08 slot=2 page=1"},
        {microseconds(7), select, "0.007 set 0x60 cmd=0x04 sub=0x00 slot=4"},
        {microseconds(1500000), analysis, "1500.000 set 0x60 cmd=0x05 sub=0x02 slot=0"},
        {microseconds(61010), answer, "61.010 get 0x60 cmd=0x04 status=4"},
        {microseconds(0), failedGet, "0.000 get 0x60 cmd=0x04 error=crc"},
        {microseconds(999), failedSet, "0.999 set 0x61 cmd=0x08 slot=2 page=1 error=no-device"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatTraceLine(c.time, c.record), c.line);
    }
}

TEST(SimTraceTest, FileGetsOneFlushedLinePerTransfer) {
    TempFolder folder;
    const std::string path = folder / "trace.txt";
    // Old content must be gone after Open: if it stayed, there would be three lines instead of
    // two.
    WriteBytes(path, {'o', 'l', 'd', '\n'});
    SimTraceFile trace;
    std::string error;
    ASSERT_TRUE(trace.Open(path, error)) << error;

    VirtualMouse mouse;
    mouse.SetTraceListener([&](const TraceRecord& record) { trace.Write(record); });
    std::vector<std::uint8_t> report(CommandReport::Size);
    report[0] = CommandReport::Id;
    report[CommandReport::Command] = 0x03;
    TransportError transferError = TransportError::None;
    ASSERT_TRUE(mouse.SetFeature(report, transferError));
    // Clears everything but the report id, so the 0x03 in the get's line cannot come from what the
    // request left in this buffer.
    std::ranges::fill(report.begin() + 1, report.end(), 0);
    ASSERT_TRUE(mouse.GetFeature(report, transferError));

    // Read while the trace is still open: every line is on disk already.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    const std::regex time(R"(^[0-9]+\.[0-9]{3} )");
    EXPECT_TRUE(std::regex_search(lines[0], time)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" set 0x60 cmd=0x03 sub=0x00 slot=0")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(" get 0x60 cmd=0x03 status=1")) << lines[1];
    // std::stod stops at the space after the time. Equal times are allowed because both transfers
    // can fall into the same microsecond.
    EXPECT_LE(std::stod(lines[0]), std::stod(lines[1]));
}

TEST(SimTraceTest, OpenReportsAnUnwritableFile) {
    TempFolder folder;
    SimTraceFile trace;
    std::string error;
    EXPECT_FALSE(trace.Open(folder / "missing/trace.txt", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

} // namespace
} // namespace torvik::test
