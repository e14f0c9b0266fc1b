/*
 * Checks how the mouse's configuration node is recognized among hidraw devices and how its data is
 * read from sysfs. IsMouseConfiguration decides from the IDs and the report descriptor, ParseHidId
 * takes the IDs out of a HID_ID value, and ReadHidrawCandidate combines both sources for one
 * device folder. The first two are tested with tables of values, the last on a small copy of the
 * sysfs layout in a temporary folder.
 */
#include "platform/hidraw/HidrawEnumeration.h"

#include "TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace torvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Just enough of each interface's descriptor to name its top-level collections.
const Bytes kVendor = {0x06, 0x01, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0xC0};
const Bytes kMouse = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xC0};
const Bytes kKeyboard = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0};
// The bytes of kKeyboard followed by those of kVendor: a check that looked only at the first
// collection would miss the mouse.
const Bytes kKeyboardAndVendor = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0, 0x06,
                                  0x01, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0xC0};

HidrawCandidate Node(int n, std::uint32_t vendor, std::uint32_t product, Bytes descriptor) {
    return {"/dev/hidraw" + std::to_string(n), vendor, product, std::move(descriptor)};
}

TEST(IsMouseConfiguration, OnlyTheMousesVendorCollection) {
    struct Case {
        std::string name;
        std::vector<HidrawCandidate> candidates;
        std::vector<std::string> expected;
    };
    // In the first case node 0 fails on its vendor ID, nodes 1 and 2 have the right IDs but no
    // vendor collection, and only node 3 is left. An empty descriptor never matches.
    const Case cases[] = {
        // The foreign device even shares the product ID: only the vendor ID tells them apart.
        {"the mouse's three interfaces and a foreign vendor collection",
         {Node(0, 0x046D, 0x1316, kVendor), Node(1, 0x22D4, 0x1316, kMouse),
          Node(2, 0x22D4, 0x1316, kKeyboard), Node(3, 0x22D4, 0x1316, kVendor)},
         {"/dev/hidraw3"}},
        {"vendor collection sharing its node",
         {Node(4, 0x22D4, 0x1316, kKeyboardAndVendor)},
         {"/dev/hidraw4"}},
        {"two mice, in enumeration order",
         {Node(7, 0x22D4, 0x1316, kVendor), Node(2, 0x22D4, 0x1316, kVendor)},
         {"/dev/hidraw7", "/dev/hidraw2"}},
        {"another product of the vendor", {Node(0, 0x22D4, 0x1317, kVendor)}, {}},
        {"the mouse without its vendor collection",
         {Node(0, 0x22D4, 0x1316, kMouse), Node(1, 0x22D4, 0x1316, {})},
         {}},
        {"nothing present", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> matching;
        for (const HidrawCandidate& candidate : c.candidates) {
            if (IsMouseConfiguration(candidate)) {
                matching.push_back(candidate.node);
            }
        }
        EXPECT_EQ(matching, c.expected) << c.name;
    }
}

// The three parts are hexadecimal in either case, without a fixed width: 22D4 and 000022D4 are the
// same vendor. A missing, empty or additional part is refused, and so is a 0x prefix. The value
// that does not fit 32 bits would become 22D4 if its top digit were dropped, and so pass for the
// mouse.
TEST(ParseHidId, BusVendorProduct) {
    struct Case {
        std::string value;
        bool ok;
        std::uint32_t vendor, product;
    };
    const Case cases[] = {
        {"0003:000022D4:00001316", true, 0x22D4, 0x1316},
        {"0005:0000046d:0000b023", true, 0x046D, 0xB023},
        {"0003:22D4:1316", true, 0x22D4, 0x1316},
        {"0003:000022D4", false, 0, 0},
        {"0003:000022D4:00001316:", false, 0, 0},
        {"0003:0000XYZ4:00001316", false, 0, 0},
        {"0003::00001316", false, 0, 0},
        {"0003:0x22D4:00001316", false, 0, 0},
        {"0003:1000022D4:00001316", false, 0, 0}, // does not fit 32 bits
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t vendor = 0, product = 0;
        EXPECT_EQ(ParseHidId(c.value, vendor, product), c.ok) << c.value;
        // Refused values must leave both outputs at 0, even where the vendor part alone was
        // readable, as in "0003:000022D4".
        EXPECT_EQ(vendor, c.vendor) << c.value;
        EXPECT_EQ(product, c.product) << c.value;
    }
}

// A sysfs-shaped tree: class/hidraw/hidraw3/device links to the hid device's folder, as the
// kernel lays it out.
class ReadHidrawCandidateTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(hidDevice_);
        // Has to exist before the link is created inside it.
        std::filesystem::create_directories(hidraw_);
        std::filesystem::create_directory_symlink(hidDevice_, hidraw_ + "/device");
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before anything reads it.
    void WriteUevent(const std::string& text) { std::ofstream(hidDevice_ + "/uevent") << text; }

    test::TempFolder sys_;
    const std::string hidDevice_ = sys_ / "devices/usb1/1-2/1-2:1.1/0003:22D4:1316.0005";
    const std::string hidraw_ = sys_ / "class/hidraw/hidraw3";
};

TEST_F(ReadHidrawCandidateTest, ReadsIdAndDescriptorWithoutTheNode) {
    WriteUevent("DRIVER=hid-generic\nHID_ID=0003:000022D4:00001316\nHID_NAME=Velmor TORVIK\n");
    test::WriteBytes(hidDevice_ + "/report_descriptor", kKeyboardAndVendor);

    HidrawCandidate candidate;
    // The caller names the node. Reading fills in the IDs and the descriptor and leaves this name
    // as it is; the path is never opened for it.
    candidate.node = "/dev/hidraw3";
    // Gets the class folder, not the device's own, so both files are reached through the device
    // link.
    ASSERT_TRUE(ReadHidrawCandidate(hidraw_, candidate));
    EXPECT_EQ(candidate.node, "/dev/hidraw3");
    EXPECT_EQ(candidate.vendor, 0x22D4u);
    EXPECT_EQ(candidate.product, 0x1316u);
    EXPECT_EQ(candidate.descriptor, kKeyboardAndVendor);
}

TEST_F(ReadHidrawCandidateTest, MissingOrMalformedPartsGiveNoCandidate) {
    struct Case {
        std::string name;
        std::string uevent; // empty: no uevent file
        bool descriptor;
    };
    const Case cases[] = {
        {"no uevent", "", true},
        {"no HID_ID", "DRIVER=hid-generic\nHID_NAME=x\n", true},
        {"malformed HID_ID", "HID_ID=0003:22D4\n", true},
        {"no report_descriptor", "HID_ID=0003:000022D4:00001316\n", false},
    };
    for (const Case& c : cases) {
        // Files of the previous case would otherwise supply the part that this case leaves out. On
        // the first pass there is nothing to remove, which is no error.
        std::filesystem::remove(hidDevice_ + "/uevent");
        std::filesystem::remove(hidDevice_ + "/report_descriptor");
        if (!c.uevent.empty()) {
            WriteUevent(c.uevent);
        }
        if (c.descriptor) {
            test::WriteBytes(hidDevice_ + "/report_descriptor", kVendor);
        }
        HidrawCandidate candidate;
        EXPECT_FALSE(ReadHidrawCandidate(hidraw_, candidate)) << c.name;
        // Holds for the last case as well, where HID_ID is valid and only the descriptor is
        // missing: a failed read leaves no half-filled candidate.
        EXPECT_EQ(candidate.vendor, 0u) << c.name;
    }
}

} // namespace
} // namespace torvik
