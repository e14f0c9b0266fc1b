/*
 * Checks how the backend picks and opens a mouse node, without a real device. The fixture hands
 * HidrawBackend two functions, one that lists candidates and one that opens a node, so each test
 * decides which nodes exist and which of them refuse. Open goes through the matching candidates in
 * order, and its result carries a status, the node concerned, a transport on success and a reason
 * when the mouse is unsupported.
 */
#include "platform/hidraw/HidrawBackend.h"

#include "FuseHidrawNode.h"
#include "TestFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>

namespace torvik {
namespace {

const std::vector<std::uint8_t> kVendor = test::FuseHidrawNode::MouseDescriptor();

// Nodes are files in a temp folder; each open either fails with the errno given for that node
// or opens the file, so a refusal for lack of permission can be tested when running as root.
class HidrawBackendTest : public ::testing::Test {
protected:
    // Creates an empty file for the node, so that opening it succeeds unless refuse_ names it.
    HidrawCandidate Mouse(const std::string& name) {
        test::WriteBytes(folder_ / name, {});
        return {folder_ / name, 0x22D4, 0x1316, kVendor};
    }

    // The candidates are captured by value because the list passed in may be gone when Open runs.
    // The opener refers to the fixture, so the backend must not outlive the test.
    HidrawBackend Backend(std::vector<HidrawCandidate> candidates) {
        return HidrawBackend([candidates] { return candidates; },
                             [this](const std::string& node, int flags) {
                                 // Recorded before the refusal is looked up, so failed attempts
                                 // are listed too.
                                 opened_.push_back(node);
                                 flags_ = flags;
                                 const auto failure = refuse_.find(node);
                                 if (failure != refuse_.end()) {
                                     // Fails the way open does, with -1 and errno, from which the
                                     // backend tells a refusal from a node that is gone.
                                     errno = failure->second;
                                     return -1;
                                 }
                                 return ::open(node.c_str(), flags);
                             });
    }

    test::TempFolder folder_;
    std::map<std::string, int> refuse_; // node -> errno
    std::vector<std::string> opened_;
    int flags_ = 0;
};

TEST_F(HidrawBackendTest, OpensTheMatchingNodeForReadAndWrite) {
    // Has the mouse's IDs but another descriptor, and no file behind it. It comes first in the
    // list, yet must not be opened.
    const HidrawCandidate keyboard{
        folder_ / "hidraw0", 0x22D4, 0x1316, {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0}};
    OpenResult result = Backend({keyboard, Mouse("hidraw1")}).Open();

    ASSERT_EQ(result.status, OpenStatus::Opened);
    ASSERT_NE(result.transport, nullptr);
    EXPECT_EQ(result.node, folder_ / "hidraw1");
    EXPECT_EQ(opened_, std::vector<std::string>{folder_ / "hidraw1"});
    EXPECT_EQ(flags_, O_RDWR | O_CLOEXEC);
}

TEST_F(HidrawBackendTest, NodesThatCannotBeOpened) {
    struct Case {
        std::string name;
        std::vector<std::string> mice;
        std::map<std::string, int> refuse; // by node name
        OpenStatus status;
        std::string node;
    };
    // A refusal is remembered while later nodes are tried. With EPERM on hidraw1 and ENOENT on
    // hidraw2 the result is PermissionDenied for hidraw1, but a later node that opens wins over
    // it. Nodes that are merely gone count as not found and leave the node empty.
    const Case cases[] = {
        {"permission denied",
         {"hidraw1"},
         {{"hidraw1", EACCES}},
         OpenStatus::PermissionDenied,
         "hidraw1"},
        {"not permitted, then gone",
         {"hidraw1", "hidraw2"},
         {{"hidraw1", EPERM}, {"hidraw2", ENOENT}},
         OpenStatus::PermissionDenied,
         "hidraw1"},
        {"gone before the open",
         {"hidraw1", "hidraw2"},
         {{"hidraw1", ENOENT}, {"hidraw2", ENODEV}},
         OpenStatus::NotFound,
         ""},
        {"refused, then a later node opens",
         {"hidraw1", "hidraw2"},
         {{"hidraw1", EACCES}},
         OpenStatus::Opened,
         "hidraw2"},
        {"two refusals name the first",
         {"hidraw1", "hidraw2"},
         {{"hidraw1", EACCES}, {"hidraw2", EPERM}},
         OpenStatus::PermissionDenied,
         "hidraw1"},
    };
    for (const Case& c : cases) {
        // The fixture lives through all cases, so refusals of the previous one have to go first.
        refuse_.clear();
        for (const auto& [name, error] : c.refuse) {
            refuse_[folder_ / name] = error;
        }
        std::vector<HidrawCandidate> mice;
        for (const std::string& name : c.mice) {
            mice.push_back(Mouse(name));
        }
        const OpenResult result = Backend(mice).Open();
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.node, c.node.empty() ? "" : folder_ / c.node) << c.name;
        EXPECT_EQ(result.transport != nullptr, c.status == OpenStatus::Opened) << c.name;
    }
}

TEST_F(HidrawBackendTest, ReportsTooShortForTheCommands) {
    HidrawCandidate newer = Mouse("hidraw1");
    // With 8 passed here the report comes to 9 bytes, half of the 18 the commands need.
    newer.descriptor = test::FuseHidrawNode::MouseDescriptor(8, 1040);
    OpenResult result = Backend({newer}).Open();
    EXPECT_EQ(result.status, OpenStatus::Unsupported);
    EXPECT_EQ(result.transport, nullptr);
    EXPECT_EQ(result.node, folder_ / "hidraw1");
    EXPECT_EQ(result.reason, "report 0x60: 9 bytes, 18 needed");

    // A later node of a mouse that fits is still taken.
    result = Backend({newer, Mouse("hidraw2")}).Open();
    EXPECT_EQ(result.status, OpenStatus::Opened);
    EXPECT_EQ(result.node, folder_ / "hidraw2");
}

TEST_F(HidrawBackendTest, NothingMatchingIsNotFoundWithoutOpening) {
    // The file exists and could be opened, so NotFound and the empty list of opened nodes come
    // from the vendor ID alone.
    HidrawCandidate foreign = Mouse("hidraw0");
    foreign.vendor = 0x046D;
    const OpenResult result = Backend({foreign}).Open();
    EXPECT_EQ(result.status, OpenStatus::NotFound);
    EXPECT_EQ(result.transport, nullptr);
    EXPECT_TRUE(opened_.empty());
}

} // namespace
} // namespace torvik
