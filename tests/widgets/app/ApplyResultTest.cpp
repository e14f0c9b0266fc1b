// What an Apply tells the user about profiles the mouse did not take, checked against the mouse's
// memory.
#include "MainWindowFixture.h"
#include "device/ConfigImage.h"
#include "device/Reports.h"

#include <array>
#include <string>
#include <vector>

namespace torvik::test {
namespace {

constexpr int kNoSlot = -1;
constexpr std::uint8_t kOldImageByte = 0xA5;
constexpr std::uint8_t kOldActiveSlot = 3; // not the slot the Apply selects

struct ApplyResultCase {
    const char* name;
    int heavyProfile = kNoSlot;         // this profile's macro buttons get heavyMacros
    std::vector<int> heavyMacros{};     // events of each macro bound on that profile
    int failingSlot = kNoSlot;          // the first page of this slot's image does not go out
    int lastSlotBeforeUnplug = kNoSlot; // the mouse leaves once this slot's image is written
    bool absent = false;                // no mouse from the start
    std::array<bool, kSlotCount> written{};
    std::vector<std::string> warnings{};
};

void PrintTo(const ApplyResultCase& c, std::ostream* os) {
    *os << c.name;
}

// Binds mouse buttons 3, 4, ... of the profile to macros of the given sizes, each copy carrying
// the id of its binding so that its events go into the image.
void BindMacros(Profile& profile, const std::vector<int>& eventCounts) {
    std::uint8_t button = 3;
    for (const int count : eventCounts) {
        const auto id = static_cast<std::int16_t>(20 + button);
        profile.buttons[button].function = ButtonFunction::Macro;
        profile.buttons[button].param = id;
        ProfileMacro& macro = profile.macros[button];
        macro = {u"Burst", id, {}};
        for (int i = 0; i < count; ++i) {
            const auto state =
                static_cast<std::uint8_t>(i % 2 == 0 ? EventState::Press : EventState::Release);
            macro.events.push_back({static_cast<std::uint8_t>(EventKind::Key), 0x41, state, 10});
        }
        ++button;
    }
}

// Faults keyed to the upload: each fires when the mouse has answered the last page of the slot
// before the one it concerns, so it hits exactly that slot's first transfer.
void InjectFaults(VirtualMouse& mouse, const ApplyResultCase& c) {
    mouse.SetTraceListener([&mouse, c](const TraceRecord& record) {
        const bool lastPageAnswered = record.direction == TraceRecord::Direction::Get &&
                                      record.command == UploadReportLayout::CommandValue &&
                                      record.page == UploadReportLayout::PageCount - 1;
        if (!lastPageAnswered) {
            return;
        }
        if (record.slot + 1 == c.failingSlot) {
            mouse.FailTransfers(1, TransportError::Other);
        }
        if (record.slot == c.lastSlotBeforeUnplug) {
            mouse.Unplug();
        }
    });
}

class ApplyResult : public MainWindowTest, public testing::WithParamInterface<ApplyResultCase> {};

TEST_P(ApplyResult, NamesEveryProfileTheMouseDidNotTake) {
    const ApplyResultCase& c = GetParam();
    if (c.absent) {
        mouse.Unplug();
    }
    TestMainWindow& main = Open();
    if (c.heavyProfile != kNoSlot) {
        BindMacros(main.ProfileAt(c.heavyProfile), c.heavyMacros);
    }
    VirtualMouse::Memory before;
    for (ConfigImage& image : before.images) {
        image.fill(kOldImageByte);
    }
    before.activeSlot = kOldActiveSlot;
    mouse.SetMemory(before);
    InjectFaults(mouse, c);

    SendCommand(&main, CRavoDlg::kApplyButtonId);
    FinishDeviceJobs();
    mouse.SetTraceListener(nullptr);

    EXPECT_EQ(warnings, c.warnings);
    const VirtualMouse::Memory after = mouse.GetMemory();
    for (int i = 0; i < kSlotCount; ++i) {
        const Profile& profile = main.ProfileAt(i);
        EXPECT_EQ(after.images[profile.slot],
                  c.written[i] ? BuildConfigImage(profile) : before.images[profile.slot])
            << "profile " << i + 1 << (c.written[i] ? " written" : " left as it was");
    }
    // The selection ends every Apply the mouse stayed for, whatever was left out.
    const bool stayed = !c.absent && c.lastSlotBeforeUnplug == kNoSlot;
    EXPECT_EQ(after.activeSlot, stayed ? main.CurrentProfile().slot : before.activeSlot);
}

constexpr std::array<bool, kSlotCount> kAll = {true, true, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ApplyResult,
    testing::Values(
        ApplyResultCase{.name = "EverythingWritten", .written = kAll},
        ApplyResultCase{.name = "AtTheEventLimit",
                        .heavyProfile = 2,
                        .heavyMacros = {100, 64},
                        .written = kAll},
        ApplyResultCase{
            .name = "OverTheEventLimit",
            .heavyProfile = 2,
            .heavyMacros = {100, 70},
            .written = {true, true, false, true, true},
            .warnings = {"\"Profile3\" was not written to the mouse: its macros hold 170 events, "
                         "the mouse takes at most 164."}},
        ApplyResultCase{
            .name = "TransferFails",
            .failingSlot = 1,
            .written = {true, false, true, true, true},
            .warnings = {"\"Profile2\" was not written to the mouse: the transfer failed."}},
        // The limit counts the 128 events the mouse would keep of the first macro (168); the
        // message what the user has.
        ApplyResultCase{
            .name = "BothInOneMessage",
            .heavyProfile = 4,
            .heavyMacros = {200, 40},
            .failingSlot = 1,
            .written = {true, false, true, true, false},
            .warnings = {"\"Profile2\" was not written to the mouse: the transfer failed.\n"
                         "\"Profile5\" was not written to the mouse: its macros hold 240 events, "
                         "the mouse takes at most 164."}},
        ApplyResultCase{.name = "MacroCutTo128",
                        .heavyProfile = 2,
                        .heavyMacros = {200, 36},
                        .written = kAll,
                        .warnings = {"\"Profile3\" was written to the mouse with its macro "
                                     "\"Burst\" cut to its first 128 of 200 events."}},
        ApplyResultCase{.name = "MouseAbsent",
                        .heavyProfile = 2,
                        .heavyMacros = {100, 70},
                        .absent = true,
                        .warnings = {"TORVIK mouse not found !"}},
        // The lost profiles and the one over the limit are covered by "not found".
        ApplyResultCase{.name = "MouseLeavesMidway",
                        .heavyProfile = 1,
                        .heavyMacros = {100, 70},
                        .lastSlotBeforeUnplug = 2,
                        .written = {true, false, true, false, false},
                        .warnings = {"TORVIK mouse not found !"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace torvik::test
