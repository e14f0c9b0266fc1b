// The window on a hidraw node the kernel dispatches to a virtual mouse (hidraw-node): Apply
// goes through the real hidraw ioctls into the mouse's memory.

#include "GuiFixture.h"
#include "MountOrSkip.h"
#include "device/ConfigImage.h"
#include "profiles/ProfileFile.h"
#include "sim/SimStateFile.h"

namespace torvik::test {
namespace {

using namespace std::chrono_literals;

TEST_F(TorvikGui, ApplyWritesTheMouseThroughAHidrawNode) {
    if (!FuseOrSkip()) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(WriteProfiles());
    const std::string nodeFolder = folder / "node";
    const std::string node = nodeFolder + "/hidraw0";
    const std::string state = folder / "node-state.bin";
    const std::string nodeTrace = folder / "node-trace.txt";
    BackgroundProcess mouse(HIDRAW_NODE,
                            {"--dir", nodeFolder, "--state", state, "--trace", nodeTrace});
    ASSERT_TRUE(WaitForPath(node)) << "hidraw-node did not mount";
    ASSERT_NO_FATAL_FAILURE(StartTorvik({"--device", "hidraw:" + node}));

    const std::size_t before = ReadLines(nodeTrace).size();
    ClickInWindow(kApplyButtonRect);
    ASSERT_GE(WaitForLine(nodeTrace, before, {" get 0x60 cmd=0x04 ", "status=1"}, kApplyWait), 0)
        << "no answered select through the node:\n"
        << Tail(nodeTrace, before);

    VirtualMouse::Memory expected;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        Profile saved;
        saved.slot = static_cast<std::uint8_t>(slot); // the slot comes from the file's name
        ASSERT_TRUE(LoadProfile(ProfileFile(slot), saved)) << ProfileFile(slot);
        expected.images[slot] = BuildConfigImage(saved);
    }
    expected.activeSlot = 0; // the profile the window shows
    std::string error;
    const std::optional<VirtualMouse::Memory> memory = SimStateFile::Load(state, error);
    ASSERT_TRUE(memory) << error;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(memory->images[slot], expected.images[slot]) << "slot " << slot;
    }
    EXPECT_EQ(memory->activeSlot, expected.activeSlot);
    SaveScreenshot();
    EXPECT_FALSE(x->WaitForWindow(kMessageBox, 1s)) << "a message after a good Apply";
    EXPECT_EQ(mouse.Stop(), 0);
}

} // namespace
} // namespace torvik::test
