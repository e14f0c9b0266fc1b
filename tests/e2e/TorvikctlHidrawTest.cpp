// torvikctl on a hidraw node the kernel dispatches to a virtual mouse (hidraw-node), as on a
// real mouse: the same ioctls, lengths and errnos.

#include "MountOrSkip.h"
#include "Process.h"
#include "TestFiles.h"
#include "device/ConfigImage.h"
#include "profiles/ProfileFile.h"
#include "sim/SimStateFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

using namespace torvik;
using testing::HasSubstr;

namespace {

// Fixture for torvikctl against a node served by hidraw-node. The mouse's memory lies in the state
// file, where a test can read it without going through the node. StartNode must come before Ctl,
// and its result decides whether the test goes on.
class TorvikctlHidrawTest : public testing::Test {
protected:
    // Serves the node with the given faults; false (the test skipped or failed) without FUSE.
    bool StartNode(std::vector<std::string> options = {}) {
        if (!test::FuseOrSkip()) {
            return false;
        }
        std::vector<std::string> args = {"--dir", folder / "node", "--state", state};
        args.insert(args.end(), options.begin(), options.end());
        node = std::make_unique<test::BackgroundProcess>(HIDRAW_NODE, args);
        // EXPECT, since an ASSERT cannot return from a function with a result. HasFailure below
        // turns it into false, and it counts earlier failures of the same test too, so a loop over
        // cases ends at the next start.
        EXPECT_TRUE(test::WaitForPath(nodePath)) << "hidraw-node did not mount " << nodePath;
        return !testing::Test::HasFailure();
    }

    test::ProcessResult Ctl(std::vector<std::string> args) {
        args.push_back("--device");
        args.push_back("hidraw:" + nodePath);
        return test::RunProcess(TORVIKCTL, args);
    }

    // First, because the paths are built from it and the node must be destroyed before its folder.
    test::TempFolder folder;
    const std::string state = folder / "mouse.state";
    const std::string nodePath = folder / "node/hidraw0";
    std::unique_ptr<test::BackgroundProcess> node;
};

TEST_F(TorvikctlHidrawTest, ApplyWritesTheMousesMemoryThroughTheNode) {
    if (!StartNode()) {
        return;
    }
    const std::string profiles = folder / "profiles";
    std::filesystem::create_directory(profiles);
    VirtualMouse::Memory expected;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        Profile profile = CreateProfileRecord(slot, profiles);
        // Slots count from 0 and the names from 1, so slot 4 holds "Node5", as the output is
        // checked for. Name and report interval differ between slots, so images written to the
        // wrong slot would not compare equal.
        profile.name = u"Node" + std::u16string(1, char16_t(u'1' + slot));
        profile.reportInterval = static_cast<std::uint8_t>(slot);
        ASSERT_TRUE(SaveProfile(profile, profile.filePath));
        expected.images[slot] = BuildConfigImage(profile);
    }
    expected.activeSlot = 2;

    const test::ProcessResult result = Ctl({"apply", profiles, "--select", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("slot 4: Node5"));
    std::string error;
    // Read while the node still runs: the memory has to be in the file by the time apply has
    // returned, not just after a clean stop.
    const std::optional<VirtualMouse::Memory> memory = SimStateFile::Load(state, error);
    ASSERT_TRUE(memory) << error;
    EXPECT_EQ(*memory, expected);

    EXPECT_EQ(node->Stop(), 0);
}

TEST_F(TorvikctlHidrawTest, WhatGoesWrongIsSaid) {
    struct Case {
        const char* name;
        std::vector<std::string> nodeOptions;
        std::string message;
    };
    // In the first case 8 bytes are declared and the message says 9, as the report number adds one
    // byte. The other two show the errno reaching the user as a word: ETIMEDOUT as timed-out,
    // ENODEV as no-device.
    const Case cases[] = {
        {"a firmware whose reports are too short",
         {"--descriptor-command-bytes", "8"},
         "declares feature reports this program cannot talk with (report 0x60: 9 bytes, 18 "
         "needed)"},
        {"a mouse that gives no answer",
         {"--fail", "ETIMEDOUT:1"},
         "communication with the mouse failed while reading the firmware version (timed-out)"},
        {"a mouse unplugged at the request",
         {"--fail", "ENODEV:1"},
         "communication with the mouse failed while reading the firmware version (no-device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!StartNode(c.nodeOptions)) {
            return;
        }
        const test::ProcessResult result = Ctl({"info"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_EQ(node->Stop(), 0);
        // The old node must be gone before StartNode mounts the next one in the same folder.
        node.reset();
    }
}

// Needs no FUSE and so no fixture. A plain file that exists and a path that does not must give the
// same message.
TEST(TorvikctlHidrawNode, ANodeThatIsNotTheMouse) {
    test::TempFolder folder;
    const std::string plainFile = folder / "hidraw0";
    test::WriteBytes(plainFile, {});
    for (const std::string& path : {plainFile, std::string("/nonexistent/hidraw9")}) {
        const test::ProcessResult result =
            test::RunProcess(TORVIKCTL, {"info", "--device", "hidraw:" + path});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err, HasSubstr("TORVIK mouse not found at " + path));
    }
}

} // namespace
