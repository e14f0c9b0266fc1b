#include "sim/VirtualMouse.h"

#include "device/LinkTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace torvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes CommandRequest(std::uint8_t command, std::uint8_t subCommand = 0, std::uint8_t argument = 0) {
    Bytes request(CommandReport::Size, 0);
    request[0] = CommandReport::Id;
    request[CommandReport::Command] = command;
    request[CommandReport::SubCommand] = subCommand;
    request[CommandReport::Argument] = argument;
    return request;
}

Bytes PageReport(std::uint8_t slot, std::uint8_t page, std::uint8_t fill,
                 std::uint8_t command = UploadReportLayout::CommandValue) {
    Bytes report(UploadReportLayout::Size, 0);
    report[0] = UploadReportLayout::Id;
    report[UploadReportLayout::Command] = command;
    report[UploadReportLayout::Slot] = slot;
    report[UploadReportLayout::Page] = page;
    std::fill_n(report.begin() + UploadReportLayout::Data, UploadReportLayout::PageSize, fill);
    return report;
}

Bytes Answer(std::uint8_t status, Bytes result = {}) {
    Bytes answer(CommandReport::Size, 0);
    answer[0] = CommandReport::Id;
    answer[CommandReport::Status] = status;
    std::ranges::copy(result, answer.begin() + CommandReport::Result);
    return answer;
}

class VirtualMouseTest : public testing::Test {
protected:
    bool Set(const Bytes& report) { return mouse.SetFeature(report, error); }
    bool Get(Bytes& answer) { return mouse.GetFeature(answer, error); }
    Bytes Get() {
        Bytes answer = Answer(0);
        EXPECT_TRUE(Get(answer)) << TransportErrorName(error);
        return answer;
    }

    test::FakeClock clock;
    VirtualMouse mouse{clock};
    TransportError error = TransportError::None;
};

TEST_F(VirtualMouseTest, AnswerOfEachRequest) {
    VirtualMouse::Memory initial;
    initial.activeSlot = 2;
    struct Case {
        const char* name;
        Bytes request;
        Bytes answer;
        std::uint8_t activeAfter;
    };
    const Case cases[] = {
        {"device info", CommandRequest(0x02), Answer(1, {0x89, 0x01}), 2},
        {"active slot", CommandRequest(0x03), Answer(1, {2}), 2},
        {"select 4", CommandRequest(0x04, 0, 4), Answer(1), 4},
        {"select 5", CommandRequest(0x04, 0, 5), Answer(2), 2},
        {"surface read before any start", CommandRequest(0x05, 2), Answer(1, {0}), 2},
        {"surface start", CommandRequest(0x05, 1), Answer(1), 2},
        {"surface step 3", CommandRequest(0x05, 3), Answer(2), 2},
        {"command 0", CommandRequest(0x00), Answer(2), 2},
        {"command 7", CommandRequest(0x07), Answer(2), 2},
        {"page of slot 5", PageReport(5, 0, 0xAB), Answer(2), 2},
        {"page 2", PageReport(0, 2, 0xAB), Answer(2), 2},
        {"page with command 9", PageReport(0, 0, 0xAB, 0x09), Answer(2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse.SetMemory(initial);
        ASSERT_TRUE(Set(c.request));
        EXPECT_EQ(Get(), c.answer);
        VirtualMouse::Memory expected = initial;
        expected.activeSlot = c.activeAfter;
        EXPECT_EQ(mouse.GetMemory(), expected);
    }
}

TEST_F(VirtualMouseTest, AnswerIsDeliveredOnce) {
    EXPECT_EQ(Get(), Answer(1)) << "nothing pending";
    ASSERT_TRUE(Set(CommandRequest(0x02)));
    EXPECT_EQ(Get(), Answer(1, {0x89, 0x01}));
    EXPECT_EQ(Get(), Answer(1));
}

TEST_F(VirtualMouseTest, PageStoredIntoItsSlot) {
    ASSERT_TRUE(Set(PageReport(3, 1, 0xAB)));
    EXPECT_EQ(Get(), Answer(1));
    ASSERT_TRUE(Set(PageReport(3, 0, 0xCD)));

    VirtualMouse::Memory expected;
    std::fill_n(expected.images[3].begin(), 1024, 0xCD);
    std::fill_n(expected.images[3].begin() + 1024, 1024, 0xAB);
    EXPECT_EQ(mouse.GetMemory(), expected);
}

TEST_F(VirtualMouseTest, MalformedReportsFailWithoutEffect) {
    const Bytes sets[] = {
        {},
        Bytes(63, CommandReport::Id),
        Bytes(65, CommandReport::Id),
        Bytes(1040, UploadReportLayout::Id),
        Bytes(64, UploadReportLayout::Id),
        Bytes(64, 0x62),
    };
    ASSERT_TRUE(Set(CommandRequest(0x02)));
    for (const Bytes& report : sets) {
        SCOPED_TRACE(report.size());
        EXPECT_FALSE(Set(report));
        EXPECT_EQ(error, TransportError::InvalidParameter);
    }
    Bytes gets[] = {Bytes(63, CommandReport::Id), Bytes(64, UploadReportLayout::Id),
                    Bytes(1041, UploadReportLayout::Id)};
    for (Bytes& answer : gets) {
        SCOPED_TRACE(answer.size());
        EXPECT_FALSE(Get(answer));
        EXPECT_EQ(error, TransportError::InvalidParameter);
    }
    EXPECT_EQ(Get(), Answer(1, {0x89, 0x01})) << "the pending answer survived";
    EXPECT_EQ(mouse.GetMemory(), VirtualMouse::Memory{});
}

TEST_F(VirtualMouseTest, BusyAnswersKeepTheAnswerPending) {
    mouse.AnswerBusy(2);
    EXPECT_EQ(Get(), Answer(1)) << "with nothing pending there is nothing to be busy with";
    ASSERT_TRUE(Set(CommandRequest(0x02)));
    EXPECT_EQ(Get(), Answer(4));
    EXPECT_EQ(Get(), Answer(4));
    EXPECT_EQ(Get(), Answer(1, {0x89, 0x01}));
}

TEST_F(VirtualMouseTest, InjectedFailuresHaveNoEffect) {
    mouse.FailTransfers(2, TransportError::WriteFault);
    EXPECT_FALSE(Set(CommandRequest(0x04, 0, 3)));
    EXPECT_EQ(error, TransportError::WriteFault);
    EXPECT_FALSE(Set(CommandRequest(0x04, 0, 3)));
    EXPECT_EQ(mouse.GetMemory().activeSlot, 0);

    ASSERT_TRUE(Set(CommandRequest(0x04, 0, 3)));
    EXPECT_EQ(mouse.GetMemory().activeSlot, 3);
    mouse.FailTransfers(1, TransportError::Crc);
    Bytes answer = Answer(0);
    EXPECT_FALSE(Get(answer));
    EXPECT_EQ(error, TransportError::Crc);
    EXPECT_EQ(Get(), Answer(1)) << "the failed read did not take the answer";
}

TEST_F(VirtualMouseTest, UnplugAndReplug) {
    VirtualMouse::Memory memory;
    memory.activeSlot = 4;
    memory.images[1].fill(0x11);
    mouse.SetMemory(memory);

    mouse.UnplugAfter(2);
    ASSERT_TRUE(Set(CommandRequest(0x02)));
    EXPECT_TRUE(mouse.Plugged());
    EXPECT_EQ(Get(), Answer(1, {0x89, 0x01}));
    EXPECT_FALSE(mouse.Plugged());

    Bytes answer = Answer(0);
    EXPECT_FALSE(Set(CommandRequest(0x03)));
    EXPECT_EQ(error, TransportError::NoDevice);
    EXPECT_FALSE(Get(answer));
    EXPECT_EQ(error, TransportError::NoDevice);

    mouse.Plug();
    ASSERT_TRUE(Set(CommandRequest(0x03)));
    mouse.Unplug();
    mouse.Plug();
    EXPECT_EQ(Get(), Answer(1)) << "a replugged mouse forgot the request";
    EXPECT_EQ(mouse.GetMemory(), memory);
}

TEST_F(VirtualMouseTest, ProfileButtonWraps) {
    VirtualMouse::Memory memory;
    memory.activeSlot = 3;
    mouse.SetMemory(memory);
    mouse.PressProfileButton();
    EXPECT_EQ(mouse.GetMemory().activeSlot, 4);
    mouse.PressProfileButton();
    EXPECT_EQ(mouse.GetMemory().activeSlot, 0);
}

TEST_F(VirtualMouseTest, TraceOfEveryTransfer) {
    using Direction = TraceRecord::Direction;
    using Fields = std::tuple<Direction, int, int, int, int, int, int, TransportError>;
    std::vector<Fields> traced;
    mouse.SetTraceListener([&](const TraceRecord& r) {
        mouse.Plugged(); // the mouse's lock is free
        traced.emplace_back(r.direction, r.reportId, r.command, r.subCommand, r.slot, r.page,
                            r.status, r.error);
    });
    const TransportError none = TransportError::None;

    ASSERT_TRUE(Set(CommandRequest(0x04, 0, 2)));
    Get();
    ASSERT_TRUE(Set(PageReport(1, 1, 0)));
    mouse.FailTransfers(1, TransportError::Crc);
    Bytes answer = Answer(0);
    EXPECT_FALSE(Get(answer));
    Get();
    ASSERT_TRUE(Set(CommandRequest(0x05, 2)));
    EXPECT_FALSE(Set(Bytes{0x60}));

    const std::vector<Fields> expected = {
        {Direction::Set, 0x60, 0x04, 0, 2, 0, 0, none},
        {Direction::Get, 0x60, 0x04, 0, 2, 0, 1, none},
        {Direction::Set, 0x61, 0x08, 0, 1, 1, 0, none},
        {Direction::Get, 0x60, 0x08, 0, 1, 1, 0, TransportError::Crc},
        {Direction::Get, 0x60, 0x08, 0, 1, 1, 1, none},
        {Direction::Set, 0x60, 0x05, 2, 0, 0, 0, none},
        {Direction::Set, 0x60, 0, 0, 0, 0, 0, TransportError::InvalidParameter},
    };
    EXPECT_EQ(traced, expected);
}

TEST_F(VirtualMouseTest, LateAnswersWaitForTheirCountAndStillAnswer) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        int transfers;
        std::size_t lateOnes; // of the six below
    };
    const Case cases[] = {
        {"three", 3, 3},
        {"more than made", 10, 6},
        {"none", 0, 0},
        {"every one", VirtualMouse::kEveryTransfer, 6},
        {"any negative count", -7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.sleeps.clear();
        mouse.AnswerLate(milliseconds(250), c.transfers);
        // A failed transfer is late too.
        mouse.FailTransfers(1, TransportError::Crc);
        EXPECT_FALSE(Set(CommandRequest(0x02)));
        ASSERT_TRUE(Set(CommandRequest(0x02)));
        EXPECT_EQ(Get(), Answer(1, {0x89, 0x01}));
        ASSERT_TRUE(Set(CommandRequest(0x04, 0, 3)));
        EXPECT_EQ(Get(), Answer(1));
        ASSERT_TRUE(Set(CommandRequest(0x03)));
        EXPECT_EQ(clock.sleeps, test::Pauses(c.lateOnes, milliseconds(250)));
        EXPECT_EQ(Get(), Answer(1, {3}));
        mouse.AnswerLate(milliseconds(250), 0);
    }

    mouse.AnswerLate(milliseconds(5000), VirtualMouse::kEveryTransfer);
    ASSERT_TRUE(Set(CommandRequest(0x03)));
    mouse.AnswerLate(milliseconds(5000), 0);
    clock.sleeps.clear();
    EXPECT_EQ(Get(), Answer(1, {3}));
    EXPECT_TRUE(clock.sleeps.empty()) << "a count of 0 ends the late answers";
}

// A clock that runs something while a transfer waits on it.
class ActingClock : public Clock {
public:
    void Sleep(std::chrono::milliseconds) override { whileWaiting(); }
    std::chrono::milliseconds Now() const override { return {}; }
    std::function<void()> whileWaiting;
};

TEST(VirtualMouseLateTest, ALateTransferWaitsWithoutTheLockAndFindsWhatChangedMeanwhile) {
    ActingClock clock;
    VirtualMouse mouse(clock);
    // Locking the mouse from the waiting transfer would never return if the wait held the lock.
    clock.whileWaiting = [&] {
        mouse.SetSurfaceQuality(77);
    };
    mouse.AnswerLate(std::chrono::milliseconds(100), 1);
    TransportError error = TransportError::None;
    ASSERT_TRUE(mouse.SetFeature(CommandRequest(0x05, 1), error));
    ASSERT_TRUE(mouse.SetFeature(CommandRequest(0x05, 2), error));
    Bytes answer = Answer(0);
    ASSERT_TRUE(mouse.GetFeature(answer, error));
    EXPECT_EQ(answer, Answer(1, {77})) << "the analysis started after the wait";
}

} // namespace
} // namespace torvik
