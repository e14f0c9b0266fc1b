#include "device/DeviceCommands.h"
#include "device/ImageTestSupport.h"
#include "device/LinkTestSupport.h"
#include "sim/VirtualMouse.h"
#include "sim/VirtualMouseBackend.h"

#include <gtest/gtest.h>
#include <numeric>

namespace torvik::test {
namespace {

Pauses Ms(std::initializer_list<int> values) {
    Pauses pauses;
    for (int value : values) {
        pauses.emplace_back(value);
    }
    return pauses;
}

class LinkRoundTripTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(link.OpenDevice()); }

    std::uint16_t Version() {
        std::uint16_t version = 0;
        EXPECT_EQ(ReadDeviceInfo(link, version), CommandStatus::Done);
        return version;
    }
    int ActiveSlot() {
        std::uint8_t slot = 99;
        EXPECT_EQ(ReadActiveProfile(link, slot), CommandStatus::Done);
        return slot;
    }

    VirtualMouse mouse;
    VirtualMouseBackend backend{mouse};
    FakeClock clock;
    DeviceLink link{backend, clock};
};

TEST_F(LinkRoundTripTest, FiveProfilesStored) {
    std::vector<Profile> profiles;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        profiles.push_back(ProfileInSlot(slot));
        BindMacro(profiles.back(), slot, 20 * slot); // the last ones reach into page 1
        EXPECT_EQ(WriteProfileImage(link, profiles.back(), static_cast<std::uint8_t>(slot)),
                  CommandStatus::Done);
    }
    const VirtualMouse::Memory memory = mouse.GetMemory();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(memory.images[slot], BuildConfigImage(profiles[slot])) << slot;
    }
}

TEST_F(LinkRoundTripTest, SelectAndReadActive) {
    for (std::uint8_t slot : {3, 0, 4}) {
        EXPECT_EQ(SelectProfile(link, slot), CommandStatus::Done);
        EXPECT_EQ(ActiveSlot(), slot);
    }
    // The mouse refuses slot 5 with its status byte, which the command does not look at.
    EXPECT_EQ(SelectProfile(link, 5), CommandStatus::Done);
    EXPECT_EQ(ActiveSlot(), 4);

    VirtualMouse::Memory memory;
    memory.activeSlot = 7;
    mouse.SetMemory(memory);
    std::uint8_t slot = 2;
    EXPECT_EQ(ReadActiveProfile(link, slot), CommandStatus::Failed);
    EXPECT_EQ(slot, 2);
}

TEST_F(LinkRoundTripTest, ProfileButtonWraps) {
    EXPECT_EQ(SelectProfile(link, 4), CommandStatus::Done);
    mouse.PressProfileButton();
    EXPECT_EQ(ActiveSlot(), 0);
    mouse.PressProfileButton();
    EXPECT_EQ(ActiveSlot(), 1);
}

TEST_F(LinkRoundTripTest, SurfaceAnalysis) {
    std::uint8_t value = 99;
    EXPECT_EQ(ReadSurfaceAnalysis(link, value), CommandStatus::Done);
    EXPECT_EQ(value, 0) << "never started";

    mouse.SetSurfaceQuality(37);
    EXPECT_EQ(StartSurfaceAnalysis(link), CommandStatus::Done);
    mouse.SetSurfaceQuality(60); // the surface changes after the analysis
    EXPECT_EQ(ReadSurfaceAnalysis(link, value), CommandStatus::Done);
    EXPECT_EQ(value, 37);
    EXPECT_EQ(SurfaceQualityLevel(value), 7);
}

TEST_F(LinkRoundTripTest, FirmwareVersion) {
    EXPECT_EQ(Version(), 393);
    mouse.SetFirmwareVersion(392);
    EXPECT_EQ(Version(), 392);
    EXPECT_TRUE(IsFirmwareOutOfDate(392));
}

TEST_F(LinkRoundTripTest, BusyAnswersPolledThrough) {
    mouse.AnswerBusy(4); // the first answer and three polls
    EXPECT_EQ(Version(), 393);
    EXPECT_EQ(clock.sleeps, Ms({50, 0, 100, 200}));

    // A mouse that never gets ready still counts as having answered, with a busy answer's empty
    // result bytes, after 4.5 s of polling.
    clock.sleeps.clear();
    mouse.AnswerBusy(1000);
    EXPECT_EQ(Version(), 0);
    EXPECT_EQ(std::accumulate(clock.sleeps.begin(), clock.sleeps.end(), milliseconds(0)),
              milliseconds(50 + 4500));
}

TEST_F(LinkRoundTripTest, RetryableFaultsRecoveredOthersNot) {
    const TransportError retried[] = {TransportError::NotReady, TransportError::Crc,
                                      TransportError::WriteFault, TransportError::InvalidParameter,
                                      TransportError::FunctionFailed};
    for (TransportError error : retried) {
        SCOPED_TRACE(TransportErrorName(error));
        clock.sleeps.clear();
        mouse.FailTransfers(3, error);
        EXPECT_EQ(Version(), 393);
        EXPECT_EQ(clock.sleeps, Ms({50, 50, 50, 50})) << "three retries, then the info pause";

        mouse.FailTransfers(4, error);
        std::uint16_t version = 0;
        EXPECT_EQ(ReadDeviceInfo(link, version), CommandStatus::Failed);
        EXPECT_EQ(link.LastError(), error);
    }
    const TransportError final[] = {TransportError::AccessDenied, TransportError::NoDevice,
                                    TransportError::TimedOut, TransportError::Other};
    for (TransportError error : final) {
        SCOPED_TRACE(TransportErrorName(error));
        mouse.FailTransfers(2, error);
        std::uint16_t version = 0;
        EXPECT_EQ(ReadDeviceInfo(link, version), CommandStatus::Failed);
        EXPECT_EQ(link.LastError(), error);
        // A mouse found gone is closed as after an unplug; its caller opens it again.
        EXPECT_EQ(link.deviceOpen(), error != TransportError::NoDevice);
        if (!link.deviceOpen()) {
            ASSERT_TRUE(link.OpenDevice());
        }
        EXPECT_EQ(ReadDeviceInfo(link, version), CommandStatus::Failed) << "one fault left";
        if (!link.deviceOpen()) {
            ASSERT_TRUE(link.OpenDevice());
        }
        EXPECT_EQ(Version(), 393);
    }
}

TEST_F(LinkRoundTripTest, UnplugDuringUpload) {
    Profile profile = ProfileInSlot(2);
    BindMacro(profile, 0, 160); // page 1 carries macro events
    const ConfigImage image = BuildConfigImage(profile);

    mouse.UnplugAfter(2);
    EXPECT_EQ(WriteProfileImage(link, profile, 2), CommandStatus::Failed);
    EXPECT_EQ(link.LastError(), TransportError::NoDevice);
    EXPECT_EQ(clock.sleeps, Ms({60, 60}));
    EXPECT_FALSE(link.deviceOpen()) << "the unplugged mouse's node is dropped at once";

    ConfigImage pageZeroOnly{};
    std::copy_n(image.begin(), 1024, pageZeroOnly.begin());
    EXPECT_EQ(mouse.GetMemory().images[2], pageZeroOnly);

    link.CloseDevice();
    EXPECT_FALSE(link.OpenDevice());
    EXPECT_EQ(link.LastOpenStatus(), OpenStatus::NotFound);
    mouse.Plug();
    ASSERT_TRUE(link.OpenDevice());
    EXPECT_EQ(link.LastOpenNode(), VirtualMouseBackend::kNode);
    EXPECT_EQ(WriteProfileImage(link, profile, 2), CommandStatus::Done);
    EXPECT_EQ(mouse.GetMemory().images[2], image);
}

TEST_F(LinkRoundTripTest, MalformedReportRejectedAfterRetries) {
    std::array<std::uint8_t, 63> shortReport{CommandReport::Id, CommandCode::DeviceInfo};
    EXPECT_FALSE(link.SendFeature(shortReport));
    EXPECT_EQ(link.LastError(), TransportError::InvalidParameter);
    EXPECT_EQ(clock.sleeps, Ms({50, 50, 50}));
}

} // namespace
} // namespace torvik::test
