#include "LinkTestSupport.h"

#include <array>
#include <gtest/gtest.h>

namespace torvik::test {
namespace {

using Request = std::array<std::uint8_t, CommandReport::Size>;
using Bytes = std::vector<std::uint8_t>;

constexpr std::array kRetried = {TransportError::NotReady, TransportError::Crc,
                                 TransportError::WriteFault, TransportError::InvalidParameter,
                                 TransportError::FunctionFailed};
constexpr std::array kFinal = {TransportError::AccessDenied, TransportError::NoDevice,
                               TransportError::Other};

Request SomeRequest() {
    Request request{};
    request[0] = CommandReport::Id;
    request[CommandReport::Command] = 0x03;
    request[9] = 0x5A;
    return request;
}

Pauses Ms(std::initializer_list<int> values) {
    Pauses pauses;
    for (int value : values) {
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
        buffer_ = SomeRequest();
        return get ? link.ReceiveFeature(buffer_) : link.SendFeature(buffer_);
    }

    // Every attempt, first or repeated, carried the request as the caller built it.
    void ExpectEveryCallGotTheRequest(std::size_t calls) {
        ASSERT_EQ(device.calls.size(), calls);
        const Request request = SomeRequest();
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
    EXPECT_EQ(buffer_[CommandReport::Result], 0x42);
}

TEST_F(DeviceLinkTest, BusyAnswerAfterARetryIsNotPolled) {
    EXPECT_TRUE(Run(true, {Fail(TransportError::NotReady), Answer(CommandReport::StatusBusy)}));
    EXPECT_EQ(device.calls.size(), 2u);
    EXPECT_EQ(clock.sleeps, Ms({50}));
    EXPECT_EQ(buffer_[CommandReport::Status], CommandReport::StatusBusy);
}

TEST_F(DeviceLinkTest, OnlyBusyIsPolled) {
    for (std::uint8_t status : {0, 1, 2, 3, 5, 255}) {
        SCOPED_TRACE(static_cast<int>(status));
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

} // namespace
} // namespace torvik::test
