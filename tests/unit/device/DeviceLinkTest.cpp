/*
 * Checks how the link carries feature reports: opening and closing, retries after errors, polling
 * while the mouse is busy, and the claim that keeps an exchange together. Run loads a script of
 * outcomes, reopens the link if an earlier error closed it, and makes one transfer; the tests then
 * look at what the device received, how long the fake clock slept and which error the link kept.
 * Waits of many seconds are checked as lists of pauses or as the time the fake clock has reached.
 */
#include "LinkTestSupport.h"

#include <array>
#include <gtest/gtest.h>

namespace torvik::test {
namespace {

using Request = std::array<std::uint8_t, CommandReport::Size>;
using Bytes = std::vector<std::uint8_t>;

// Together with kFinal this holds each error kind of the table in NamesAndRetryRule except None. A
// new kind belongs in one of the two lists.
constexpr std::array kRetried = {TransportError::NotReady, TransportError::Crc,
                                 TransportError::WriteFault, TransportError::InvalidParameter,
                                 TransportError::FunctionFailed};
constexpr std::array kFinal = {TransportError::AccessDenied, TransportError::NoDevice,
                               TransportError::TimedOut, TransportError::Other};

Request SomeRequest() {
    Request request{};
    request[0] = CommandReport::Id;
    request[CommandReport::Command] = 0x03;
    // A nonzero byte beyond the command lets ExpectEveryCallGotTheRequest notice if a retry goes
    // out with a cleared or overwritten buffer.
    request[9] = 0x5A;
    return request;
}

Pauses Ms(std::initializer_list<int> values) {
    Pauses pauses;
    for (int value : values) {
        // emplace_back is needed: the constructor of milliseconds from a number is explicit, so
        // push_back(value) would not compile.
        pauses.emplace_back(value);
    }
    return pauses;
}

TEST(TransportErrorTest, NamesAndRetryRule) {
    struct Case {
        TransportError error;
        const char* name;
        bool retried;
    };
    const Case cases[] = {
        {TransportError::None, "none", false},
        {TransportError::NotReady, "not-ready", true},
        {TransportError::Crc, "crc", true},
        {TransportError::WriteFault, "write-fault", true},
        {TransportError::InvalidParameter, "invalid-parameter", true},
        {TransportError::FunctionFailed, "function-failed", true},
        {TransportError::AccessDenied, "access-denied", false},
        {TransportError::NoDevice, "no-device", false},
        {TransportError::TimedOut, "timed-out", false},
        {TransportError::Other, "other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(TransportErrorName(c.error), c.name);
        EXPECT_EQ(IsRetried(c.error), c.retried);
        TransportError parsed = TransportError::None;
        EXPECT_TRUE(ParseTransportError(c.name, parsed));
        EXPECT_EQ(parsed, c.error);
    }
    // A name that is not known, the empty one included, makes the parse fail and leaves the
    // caller's value as it was.
    TransportError untouched = TransportError::Crc;
    EXPECT_FALSE(ParseTransportError("busy", untouched));
    EXPECT_FALSE(ParseTransportError("", untouched));
    EXPECT_EQ(untouched, TransportError::Crc);
}

TEST(DeviceLinkOpenTest, KeepsWhatTheBackendOpened) {
    ScriptedDevice device;
    ScriptedBackend backend{device};
    FakeClock clock;
    DeviceLink link{backend, clock};
    EXPECT_FALSE(link.deviceOpen());

    ASSERT_TRUE(link.OpenDevice());
    EXPECT_TRUE(link.deviceOpen());
    EXPECT_EQ(link.LastOpenStatus(), OpenStatus::Opened);
    EXPECT_EQ(link.LastOpenNode(), "/dev/hidraw7");
    ASSERT_TRUE(link.OpenDevice());
    EXPECT_EQ(device.openTransports, 1) << "a second open replaces the first transport";

    EXPECT_TRUE(link.CloseDevice());
    EXPECT_FALSE(link.deviceOpen());
    EXPECT_EQ(device.openTransports, 0);
    // Closing a link that is already closed succeeds too.
    EXPECT_TRUE(link.CloseDevice());
    EXPECT_FALSE(link.deviceOpen());
}

TEST(DeviceLinkOpenTest, FailedOpenTellsWhy) {
    struct Case {
        OpenStatus status;
        std::string node;
    };
    const Case cases[] = {{OpenStatus::NotFound, ""},
                          {OpenStatus::PermissionDenied, "/dev/hidraw3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        ScriptedDevice device;
        ScriptedBackend backend{device};
        FakeClock clock;
        DeviceLink link{backend, clock};
        // Opened first, so that the failing second open shows that it drops the old transport
        // instead of keeping it in use.
        ASSERT_TRUE(link.OpenDevice());

        backend.status = c.status;
        backend.node = c.node;
        EXPECT_FALSE(link.OpenDevice());
        EXPECT_FALSE(link.deviceOpen());
        EXPECT_EQ(device.openTransports, 0);
        EXPECT_EQ(link.LastOpenStatus(), c.status);
        EXPECT_EQ(link.LastOpenNode(), c.node);
    }
}

TEST(DeviceLinkOpenTest, ClosedLinkFailsAtOnce) {
    ScriptedDevice device;
    ScriptedBackend backend{device};
    FakeClock clock;
    DeviceLink link{backend, clock};
    Request buffer = SomeRequest();

    EXPECT_FALSE(link.SendFeature(buffer));
    EXPECT_FALSE(link.ReceiveFeature(buffer));
    // A link that was not opened reports NoDevice, the same error as a mouse that went away,
    // without touching the device or waiting.
    EXPECT_EQ(link.LastError(), TransportError::NoDevice);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_TRUE(clock.sleeps.empty());
}

class DeviceLinkTest : public ScriptedLinkTest {
protected:
    // Sends or reads SomeRequest() on a fresh script; buffer_ keeps what the link left in it.
    bool Run(bool get, std::vector<Outcome> script) {
        device.calls.clear();
        clock.sleeps.clear();
        device.Script(std::move(script));
        // A transfer that found the mouse gone closed the link.
        if (!link.deviceOpen()) {
            EXPECT_TRUE(link.OpenDevice());
        }
        buffer_ = SomeRequest();
        // ReceiveFeature returns the number of bytes read; turned into bool, zero is a failed
        // read.
        return get ? link.ReceiveFeature(buffer_) : link.SendFeature(buffer_);
    }

    // Every attempt, first or repeated, carried the request as the caller built it.
    void ExpectEveryCallGotTheRequest(std::size_t calls) {
        // ASSERT leaves only this helper, not the test that calls it.
        ASSERT_EQ(device.calls.size(), calls);
        const Request request = SomeRequest();
        // On a read the device also gets the buffer, so this shows that the link hands the request
        // over afresh instead of the previous answer.
        for (const ScriptedDevice::Call& call : device.calls) {
            EXPECT_EQ(call.received, Bytes(request.begin(), request.end()));
        }
    }

    Request buffer_{};
};

TEST_F(DeviceLinkTest, RetryRuleOfEachErrorKind) {
    for (bool get : {false, true}) {
        SCOPED_TRACE(get ? "receive" : "send");
        for (TransportError error : kRetried) {
            SCOPED_TRACE(TransportErrorName(error));
            // One first attempt and three retries, 50 ms apart. No pause follows the last failure,
            // and its error stays readable in LastError.
            EXPECT_FALSE(Run(get, {Fail(error), Fail(error), Fail(error), Fail(error)}));
            ExpectEveryCallGotTheRequest(4);
            EXPECT_EQ(clock.sleeps, Ms({50, 50, 50}));
            EXPECT_EQ(link.LastError(), error);
        }
        for (TransportError error : kFinal) {
            SCOPED_TRACE(TransportErrorName(error));
            EXPECT_FALSE(Run(get, {Fail(error)}));
            EXPECT_EQ(device.calls.size(), 1u);
            EXPECT_TRUE(clock.sleeps.empty());
            EXPECT_EQ(link.LastError(), error);
        }
    }
}

TEST_F(DeviceLinkTest, TwoCrcErrorsThenSuccess) {
    for (bool get : {false, true}) {
        SCOPED_TRACE(get ? "receive" : "send");
        EXPECT_TRUE(Run(get, {Fail(TransportError::Crc), Fail(TransportError::Crc),
                              Answer(CommandReport::StatusDone, {0x42})}));
        ExpectEveryCallGotTheRequest(3);
        EXPECT_EQ(clock.sleeps, Ms({50, 50}));
        EXPECT_EQ(link.LastError(), TransportError::None);
    }
    // The receiving round ran last, so buffer_ holds its answer.
    EXPECT_EQ(buffer_[CommandReport::Result], 0x42);
}

TEST_F(DeviceLinkTest, BusyAnswerAfterARetryIsNotPolled) {
    // Polling starts when the first attempt itself is answered busy. Here the busy answer comes
    // from a retry and is returned as it is, for the caller to judge by its status byte.
    EXPECT_TRUE(Run(true, {Fail(TransportError::NotReady), Answer(CommandReport::StatusBusy)}));
    EXPECT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(clock.sleeps, Ms({50}));
    EXPECT_EQ(buffer_[CommandReport::Status], CommandReport::StatusBusy);
}

TEST_F(DeviceLinkTest, OnlyBusyIsPolled) {
    for (std::uint8_t status : {0, 1, 2, 3, 5, 255}) {
        SCOPED_TRACE(static_cast<int>(status));
        // For these statuses the read counts as answered; the status byte is passed on for the
        // caller to judge.
        EXPECT_TRUE(Run(true, {Answer(status, {0x17})}));
        EXPECT_EQ(device.calls.size(), 1u);
        EXPECT_TRUE(clock.sleeps.empty());
        EXPECT_EQ(buffer_[CommandReport::Status], status);
        EXPECT_EQ(buffer_[CommandReport::Result], 0x17);
    }
}

TEST_F(DeviceLinkTest, BusyPolling) {
    const Outcome busy = Answer(CommandReport::StatusBusy);
    const Outcome done = Answer(CommandReport::StatusDone, {0x21});
    const Outcome crc = Fail(TransportError::Crc);
    struct Case {
        const char* name;
        std::vector<Outcome> polls; // after a first answer that is busy
        bool answered;
        Pauses pauses;
    };
    // Polls count from 0, at most ten, and a busy poll k is followed by a pause of k × 100 ms. In
    // the third case poll 0 brings status 2 and poll 1 a CRC error, neither paused after, and poll
    // 2 is busy, hence the only pause of 200 ms. The first two use up polls but do not end the
    // polling; done does.
    const Case cases[] = {
        {"still busy after the last poll counts as answered", std::vector<Outcome>(10, busy), true,
         Ms({0, 100, 200, 300, 400, 500, 600, 700, 800, 900})},
        {"done after three busy polls", {busy, busy, busy, done}, true, Ms({0, 100, 200})},
        {"polls with another status or a failed read are not paused after",
         {Answer(2), crc, busy, done},
         true,
         Ms({200})},
        {"a failed last poll fails the read",
         {busy, busy, busy, busy, busy, busy, busy, busy, busy, crc},
         false,
         Ms({0, 100, 200, 300, 400, 500, 600, 700, 800})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first busy answer starts the polling and brings no pause itself.
        std::vector<Outcome> script = {busy};
        script.insert(script.end(), c.polls.begin(), c.polls.end());
        EXPECT_EQ(Run(true, script), c.answered);
        ExpectEveryCallGotTheRequest(script.size());
        EXPECT_EQ(clock.sleeps, c.pauses);
    }
    EXPECT_TRUE(Run(true, {busy, done}));
    EXPECT_EQ(buffer_[CommandReport::Result], 0x21)
        << "the caller gets the answer of the last poll";
}

TEST_F(DeviceLinkTest, RetriesEndAtAFinalError) {
    for (bool get : {false, true}) {
        SCOPED_TRACE(get ? "receive" : "send");
        for (TransportError final : kFinal) {
            SCOPED_TRACE(TransportErrorName(final));
            // A retry that meets a final error stops there, though two retries are left, and the
            // link reports that error rather than the CRC one.
            EXPECT_FALSE(Run(get, {Fail(TransportError::Crc), Fail(final)}));
            ExpectEveryCallGotTheRequest(2);
            EXPECT_EQ(clock.sleeps, Ms({50}));
            EXPECT_EQ(link.LastError(), final);
        }
    }
}

TEST_F(DeviceLinkTest, AGoneMouseClosesTheLink) {
    const struct {
        const char* name;
        std::vector<Outcome> script;
    } cases[] = {
        {"at once", {Fail(TransportError::NoDevice)}},
        {"on a retry", {Fail(TransportError::Crc), Fail(TransportError::NoDevice)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Run(true, c.script));
        EXPECT_FALSE(link.deviceOpen());
        EXPECT_EQ(device.openTransports, 0) << "the dead node is closed";
        // The next transfer fails at once instead of on the dead node.
        EXPECT_FALSE(link.SendFeature(buffer_));
        // The count is unchanged by the send above, so that send did not reach the device.
        EXPECT_EQ(device.calls.size(), c.script.size());
    }
}

TEST_F(DeviceLinkTest, BusyPollingEndsWhenTheMouseStopsAnswering) {
    const Outcome busy = Answer(CommandReport::StatusBusy);
    for (TransportError final : {TransportError::TimedOut, TransportError::NoDevice}) {
        SCOPED_TRACE(TransportErrorName(final));
        EXPECT_FALSE(Run(true, {busy, busy, Fail(final)}));
        EXPECT_EQ(device.calls.size(), 3u);
        // The first busy answer starts the polling, poll 0 is busy and pauses 0 ms, and poll 1
        // meets the final error. A CRC error there would have been polled past.
        EXPECT_EQ(clock.sleeps, Ms({0}));
    }
}

TEST_F(DeviceLinkTest, ShortAnswers) {
    // The answer is 17 bytes long, so offset 16 gets 0x42 and 0x43 is cut off.
    device.Script({ShortAnswer(17, {0x42, 0x43})});
    buffer_ = SomeRequest();
    buffer_[9] = 0;
    EXPECT_EQ(link.ReceiveFeature(buffer_), 17u) << "the bytes the mouse sent";
    EXPECT_EQ(buffer_[CommandReport::Result], 0x42);
    EXPECT_EQ(buffer_[CommandReport::Result + 1], 0) << "past the answer stays as it was";

    // Without a status byte an answer is a failed read, retried as one.
    EXPECT_FALSE(Run(true, {ShortAnswer(1), ShortAnswer(1), ShortAnswer(1), ShortAnswer(1)}));
    EXPECT_EQ(clock.sleeps, Ms({50, 50, 50}));
    EXPECT_EQ(link.LastError(), TransportError::FunctionFailed);
    // Two bytes, report ID and status, are the least that counts as an answer; the first try is
    // repeated for want of a status.
    EXPECT_TRUE(Run(true, {ShortAnswer(1), ShortAnswer(2)}));
}

TEST_F(DeviceLinkTest, ExchangeUnitWaitsForAnotherProgram) {
    device.lockRefusals = 3;
    {
        // The constructor does the waiting and the destructor gives the claim back, hence the
        // inner scope.
        const DeviceLink::ExchangeUnit unit(link);
        EXPECT_TRUE(unit.Held());
        EXPECT_EQ(clock.sleeps, Ms({10, 10, 10}));
        EXPECT_EQ(device.locked, 1);
    }
    EXPECT_EQ(device.locked, 0) << "released at the end of the unit";

    // One that holds the mouse on and on is given up on, rather than waited for forever.
    clock.sleeps.clear();
    device.lockRefusals = 1'000'000;
    const DeviceLink::ExchangeUnit refused(link);
    EXPECT_FALSE(refused.Held());
    // The clock still holds the 30 ms of the first half; the refused unit adds 500 looks of 10 ms.
    EXPECT_EQ(clock.now - milliseconds{30}, milliseconds{5000});
    EXPECT_EQ(link.LastError(), TransportError::NotReady);
    EXPECT_EQ(device.locked, 0);
}

TEST_F(DeviceLinkTest, ExchangeUnitWaitsForAnotherProgramsAnalysisWithItsOwnBound) {
    struct Case {
        const char* name;
        int lockRefusals;
        int analysesElsewhere;
        bool held;
        milliseconds waited;
    };
    // Each look takes 10 ms; an exchange is waited for 5 s, an analysis 15 s, each on its own.
    const Case cases[] = {
        {"analysis read meanwhile", 0, 3, true, milliseconds{30}},
        {"exchange, then an analysis", 499, 1499, true, milliseconds{19980}},
        {"analysis outlasts the wait", 0, 1'000'000, false, milliseconds{15000}},
        {"exchange outlasts the wait", 1'000'000, 0, false, milliseconds{5000}},
    };
    // In the second case each wait stops one look before its bound: 499 × 10 ms + 1499 × 10 ms =
    // 4990 + 14990 = 19980 ms. One bound of 15 s shared by both would refuse it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, because clock.now is compared as the wait of this case alone.
        clock.now = milliseconds{0};
        device.lockRefusals = c.lockRefusals;
        device.analysesElsewhere = c.analysesElsewhere;
        {
            const DeviceLink::ExchangeUnit unit(link);
            EXPECT_EQ(unit.Held(), c.held);
            EXPECT_EQ(clock.now, c.waited);
            EXPECT_EQ(device.locked, c.held ? 1 : 0)
                << "the exchange claim is given back while another program measures";
            // MeasuredElsewhere tells the two refusals apart, as both leave NotReady as the error.
            EXPECT_EQ(link.MeasuredElsewhere(), !c.held && c.analysesElsewhere > 0);
            if (!c.held) {
                EXPECT_EQ(link.LastError(), TransportError::NotReady);
            }
        }
        EXPECT_EQ(device.locked, 0);
    }
    // The next unit that is taken clears what the refused one found.
    device.lockRefusals = 0;
    device.analysesElsewhere = 1'000'000;
    {
        const DeviceLink::ExchangeUnit refused(link);
        ASSERT_TRUE(link.MeasuredElsewhere());
    }
    device.analysesElsewhere = 0;
    const DeviceLink::ExchangeUnit unit(link);
    EXPECT_TRUE(unit.Held());
    EXPECT_FALSE(link.MeasuredElsewhere());
}

TEST_F(DeviceLinkTest, ExchangeUnitOfAClosedOrDroppedLink) {
    {
        const DeviceLink::ExchangeUnit unit(link);
        ASSERT_TRUE(unit.Held());
        ASSERT_EQ(device.locked, 1);
        // The mouse went away within the unit: its node, and with it the claim, is gone.
        device.Script({Fail(TransportError::NoDevice)});
        EXPECT_FALSE(link.SendFeature(buffer_));
        EXPECT_EQ(device.openTransports, 0);
    }
    EXPECT_EQ(device.locked, 1) << "nothing is unlocked on a node that was closed";
    // The counter belongs to the scripted device and outlives the transport, so the test clears it
    // by hand.
    device.locked = 0;
    const DeviceLink::ExchangeUnit closed(link);
    // On a closed link the unit counts as held without locking anything; a transfer inside it is
    // what fails.
    EXPECT_TRUE(closed.Held());
    EXPECT_EQ(device.locked, 0);
}

} // namespace
} // namespace torvik::test
