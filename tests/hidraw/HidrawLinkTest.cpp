// The hidraw path end to end: the real HidrawBackend opens a node the kernel dispatches to a
// virtual mouse, and the device link and its commands run their real ioctls through it.

#include "FuseHidrawNode.h"
#include "ImageTestSupport.h"
#include "LinkTestSupport.h"
#include "MountOrSkip.h"
#include "device/ConfigImage.h"
#include "device/DeviceCommands.h"
#include "platform/hidraw/HidrawBackend.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace torvik::test {
namespace {

using namespace std::chrono_literals;
using Transfer = FuseHidrawNode::FeatureTransfer;

class HidrawLinkTest : public testing::Test {
protected:
    void SetUp() override {
        if (!MountOrSkip(node)) {
            return;
        }
        backend = std::make_unique<HidrawBackend>(node.NodePath());
        link = std::make_unique<DeviceLink>(*backend, clock);
        ASSERT_TRUE(link->OpenDevice()) << link->LastOpenFailureText();
    }

    std::uint8_t ReadVersion(std::uint16_t& version) { return ReadDeviceInfo(*link, version); }

    // The transfers since the last call, as "set 64", "get 1041" ... with their results.
    std::vector<Transfer> TakeTransfers() {
        std::vector<Transfer> all = node.Transfers();
        std::vector<Transfer> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }

    VirtualMouse mouse;
    FuseHidrawNode node{mouse};
    FakeClock clock;
    std::unique_ptr<HidrawBackend> backend;
    std::unique_ptr<DeviceLink> link;

private:
    std::size_t seen_ = 0;
};

TEST_F(HidrawLinkTest, VersionReadWithTheDeclaredLengths) {
    std::uint16_t version = 0;
    ASSERT_EQ(ReadVersion(version), CommandStatus::Done);
    EXPECT_EQ(version, VirtualMouse::kDefaultFirmwareVersion);
    using enum Transfer::Direction;
    EXPECT_EQ(TakeTransfers(), (std::vector<Transfer>{{Set, 64, 0x60, 64}, {Get, 64, 0x60, 64}}));
}

TEST_F(HidrawLinkTest, FiveUploadsFillTheMousesMemory) {
    VirtualMouse::Memory expected;
    for (std::uint8_t slot = 0; slot < kSlotCount; ++slot) {
        Profile profile = ProfileInSlot(slot);
        BindMacro(profile, 1, 20 + slot);
        ASSERT_EQ(WriteProfileImage(*link, profile, slot), CommandStatus::Done);
        expected.images[slot] = BuildConfigImage(profile);
    }
    ASSERT_EQ(SelectProfile(*link, 3), CommandStatus::Done);
    expected.activeSlot = 3;
    EXPECT_EQ(mouse.GetMemory(), expected);
    for (const Transfer& transfer : TakeTransfers()) {
        EXPECT_EQ(transfer.length, transfer.reportId == 0x61 ? 1041u : 64u);
    }
}

TEST_F(HidrawLinkTest, BusyAnswersArePolledThrough) {
    mouse.AnswerBusy(3);
    std::uint16_t version = 0;
    ASSERT_EQ(ReadVersion(version), CommandStatus::Done);
    EXPECT_EQ(version, VirtualMouse::kDefaultFirmwareVersion);
    EXPECT_EQ(clock.sleeps, (Pauses{50ms, 0ms, 100ms}));
    EXPECT_EQ(TakeTransfers().size(), 5u) << "the request, the busy answer and three polls";
}

TEST_F(HidrawLinkTest, EachErrnoGetsItsRetries) {
    struct Case {
        int error;
        int failures;          // how many transfers fail with it
        std::uint8_t status;   // of the version read
        std::size_t transfers; // that reached the node
        bool stillOpen;
    };
    const Case cases[] = {
        // A rejected request, an I/O error and a bus error are worth asking again, three times.
        {EPIPE, 3, CommandStatus::Done, 5, true},
        {EIO, 3, CommandStatus::Done, 5, true},
        {EPROTO, 3, CommandStatus::Done, 5, true},
        {EPIPE, 4, CommandStatus::Failed, 4, true},
        // The mouse gave no answer for the bus's whole timeout: asking again would only freeze
        // the caller for as long again.
        {ETIMEDOUT, 1, CommandStatus::Failed, 1, true},
        {EACCES, 1, CommandStatus::Failed, 1, true},
        // Gone: the node is dropped, so the next command does not try a dead node.
        {ENODEV, 1, CommandStatus::Failed, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strerrorname_np(c.error)) + " x" + std::to_string(c.failures));
        if (!link->deviceOpen()) {
            ASSERT_TRUE(link->OpenDevice());
        }
        TakeTransfers();
        node.FailNext(c.error, c.failures);
        std::uint16_t version = 0;
        EXPECT_EQ(ReadVersion(version), c.status);
        EXPECT_EQ(TakeTransfers().size(), c.transfers);
        EXPECT_EQ(link->deviceOpen(), c.stillOpen);
        node.FailNext(0, 0);
    }
}

TEST_F(HidrawLinkTest, RetriesEndAtAFinalErrno) {
    node.FailNext(EPROTO, 1);
    std::uint16_t version = 0;
    ASSERT_EQ(ReadVersion(version), CommandStatus::Done) << "one bus error is retried";
    TakeTransfers();
    // A bus error just before the mouse goes: the retry finds it gone and stops there.
    node.FailNext(EPROTO, 1);
    node.UnplugAfter(1);
    EXPECT_EQ(ReadVersion(version), CommandStatus::Failed);
    EXPECT_EQ(TakeTransfers().size(), 2u);
    EXPECT_FALSE(link->deviceOpen());
    EXPECT_FALSE(link->OpenDevice()) << "an unplugged node does not open";
}

TEST_F(HidrawLinkTest, ShortAnswers) {
    // As long as the answer carries the version, it is taken as it is.
    node.AnswerShort(18, 1);
    std::uint16_t version = 0;
    EXPECT_EQ(ReadVersion(version), CommandStatus::Done);
    EXPECT_EQ(version, VirtualMouse::kDefaultFirmwareVersion);

    // One that stops before the version fails the read without pointless retries.
    node.AnswerShort(17, 1);
    version = 0;
    TakeTransfers();
    EXPECT_EQ(ReadVersion(version), CommandStatus::Failed);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(TakeTransfers().size(), 2u);

    // The slot needs one byte less.
    node.AnswerShort(17, 1);
    std::uint8_t slot = 9;
    EXPECT_EQ(ReadActiveProfile(*link, slot), CommandStatus::Done);
    EXPECT_EQ(slot, 0);
}

TEST_F(HidrawLinkTest, UnplugMidUpload) {
    Profile profile = ProfileInSlot(2);
    const VirtualMouse::Memory before = mouse.GetMemory();
    node.UnplugAfter(2); // the first page and its answer
    EXPECT_EQ(WriteProfileImage(*link, profile, 2), CommandStatus::Failed);
    EXPECT_EQ(link->LastError(), TransportError::NoDevice);
    EXPECT_FALSE(link->deviceOpen());
    // The first page went in; the second never reached the mouse.
    const ConfigImage image = BuildConfigImage(profile);
    const ConfigImage stored = mouse.GetMemory().images[2];
    EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + 1024, image.begin()));
    EXPECT_TRUE(std::equal(stored.begin() + 1024, stored.end(), before.images[2].begin() + 1024));
}

TEST_F(HidrawLinkTest, ALateAnswerIsWaitedForOnceAndOnlyOnce) {
    // A mouse that answers late is still heard.
    node.AnswerLate(200ms, 2);
    std::uint16_t version = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadVersion(version), CommandStatus::Done);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);

    // One that gives up with the bus's timeout is not asked again: the command ends after that
    // one wait instead of four.
    TakeTransfers();
    node.AnswerLate(300ms, 1);
    node.FailNext(ETIMEDOUT, 1);
    EXPECT_EQ(ReadVersion(version), CommandStatus::Failed);
    EXPECT_EQ(link->LastError(), TransportError::TimedOut);
    EXPECT_EQ(TakeTransfers().size(), 1u);
}

TEST_F(HidrawLinkTest, AnotherProgramsExchangeIsNotInterleaved) {
    // A second program on the same node, while the first is between a request and its answer.
    HidrawBackend otherBackend(node.NodePath());
    FakeClock otherClock;
    DeviceLink other(otherBackend, otherClock);
    ASSERT_TRUE(other.OpenDevice());
    {
        const DeviceLink::ExchangeUnit unit(*link);
        ASSERT_TRUE(unit.Held());
        std::uint16_t version = 0;
        TakeTransfers();
        EXPECT_EQ(ReadDeviceInfo(other, version), CommandStatus::Failed)
            << "it waited the longest an exchange takes, then gave up";
        EXPECT_TRUE(TakeTransfers().empty()) << "nothing sent in between";
        EXPECT_EQ(other.LastError(), TransportError::NotReady);
    }
    std::uint16_t version = 0;
    EXPECT_EQ(ReadDeviceInfo(other, version), CommandStatus::Done);
    EXPECT_EQ(version, VirtualMouse::kDefaultFirmwareVersion);
}

TEST_F(HidrawLinkTest, AnotherProgramsAnalysisHoldsEveryCommandUntilItEnds) {
    struct Case {
        const char* name;
        std::function<void(DeviceLink& measuring)> end;
    };
    const Case cases[] = {
        {"read",
         [](DeviceLink& measuring) {
             std::uint8_t quality = 0;
             EXPECT_EQ(ReadSurfaceAnalysis(measuring, quality), CommandStatus::Done);
         }},
        {"abandoned",
         [](DeviceLink& measuring) {
             measuring.EndAnalysis();
         }},
        {"its program died",
         [](DeviceLink& measuring) {
             measuring.CloseDevice();
         }},
    };
    HidrawBackend otherBackend(node.NodePath());
    FakeClock otherClock;
    DeviceLink other(otherBackend, otherClock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(link->EnsureOpen());
        ASSERT_TRUE(other.EnsureOpen());
        ASSERT_EQ(StartSurfaceAnalysis(*link), CommandStatus::Done);
        TakeTransfers();
        std::uint16_t version = 0;
        EXPECT_EQ(ReadDeviceInfo(other, version), CommandStatus::Failed);
        EXPECT_TRUE(other.MeasuredElsewhere());
        EXPECT_TRUE(TakeTransfers().empty()) << "nothing sent while the mouse measures";
        EXPECT_EQ(ReadDeviceInfo(*link, version), CommandStatus::Done)
            << "the measuring program's own commands are its own business";
        c.end(*link);
        EXPECT_EQ(ReadDeviceInfo(other, version), CommandStatus::Done);
        EXPECT_FALSE(other.MeasuredElsewhere());
    }
}

TEST(HidrawNodeOpenTest, TheNodeIsCheckedAsTheMouse) {
    struct Case {
        const char* name;
        std::uint16_t vendor;
        std::vector<std::uint8_t> descriptor;
        OpenStatus status;
        std::string text; // the start of what the user is told
    };
    const Case cases[] = {
        {"the mouse", FuseHidrawNode::kDefaultVendor, FuseHidrawNode::MouseDescriptor(),
         OpenStatus::Opened, "TORVIK mouse not found"},
        {"another vendor's device", 0x046D, FuseHidrawNode::MouseDescriptor(), OpenStatus::NotFound,
         "TORVIK mouse not found"},
        {"the mouse's keyboard interface",
         FuseHidrawNode::kDefaultVendor,
         {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0},
         OpenStatus::NotFound,
         "TORVIK mouse not found"},
        {"a firmware with shorter reports", FuseHidrawNode::kDefaultVendor,
         FuseHidrawNode::MouseDescriptor(8, 1040), OpenStatus::Unsupported, "The TORVIK mouse at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualMouse mouse;
        FuseHidrawNode node(mouse);
        node.SetRawInfo(FuseHidrawNode::kDefaultBus, c.vendor, FuseHidrawNode::kDefaultProduct);
        node.SetDescriptor(c.descriptor);
        if (!MountOrSkip(node)) {
            return;
        }
        HidrawBackend backend(node.NodePath());
        FakeClock clock;
        DeviceLink link(backend, clock);
        EXPECT_EQ(link.OpenDevice(), c.status == OpenStatus::Opened);
        EXPECT_EQ(link.LastOpenStatus(), c.status);
        EXPECT_TRUE(link.LastOpenFailureText().starts_with(c.text)) << link.LastOpenFailureText();
    }
    HidrawBackend missing("/nonexistent/hidraw9");
    EXPECT_EQ(missing.Open().status, OpenStatus::NotFound);
}

} // namespace
} // namespace torvik::test
