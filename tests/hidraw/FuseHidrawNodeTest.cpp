/*
 * Drives the FUSE-served hidraw node through real open and ioctl calls, first inside the test
 * process and then as the separate hidraw-node program. Small wrappers fold a call's result and
 * errno into one Outcome, which tests compare with Answered or Failed. The in-process fixture
 * joins three views of a transfer: what the caller got, what the node recorded and how often the
 * mouse was reached. Faults have to be armed before the transfers meant to meet them, because the
 * next arrivals use them up. The generated report descriptor is checked by parsing it again, not
 * by comparing it with stored bytes.
 */
#include "FuseHidrawNode.h"

#include "MountOrSkip.h"
#include "Process.h"
#include "TestFiles.h"
#include "device/DeviceCommands.h"
#include "device/Reports.h"
#include "sim/SimStateFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <map>
#include <numeric>
#include <optional>
#include <ostream>
#include <sstream>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace torvik::test {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in torvik::test and not
// move into the unnamed namespace below. The report ID is cast to int because a uint8_t would
// print as a character, and the stream goes back to decimal before the result: a failed read looks
// like "get 64 bytes of 0x60 -> -5".
void PrintTo(const FuseHidrawNode::FeatureTransfer& transfer, std::ostream* out) {
    *out << (transfer.direction == FuseHidrawNode::FeatureTransfer::Direction::Set ? "set "
                                                                                   : "get ")
         << transfer.length << " bytes of 0x" << std::hex << int(transfer.reportId) << std::dec
         << " -> " << transfer.result;
}

namespace {

using namespace std::chrono_literals;
using Transfer = FuseHidrawNode::FeatureTransfer;
using Direction = Transfer::Direction;
using Clock = std::chrono::steady_clock;

// An ioctl's result and, when it failed, its errno.
struct Outcome {
    int result = 0;
    // Stays 0 on success, so a stale errno from an earlier call cannot make two equal results
    // differ.
    int error = 0;
    bool operator==(const Outcome&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
        return out << outcome.result << " (" << std::strerror(outcome.error) << ")";
    }
};

// errno is read directly after the ioctl, before another library call can overwrite it, and only
// when the result is negative.
Outcome Call(int fd, unsigned long request, void* argument) {
    const int result = ::ioctl(fd, request, argument);
    return {result, result < 0 ? errno : 0};
}

// The macro packs the buffer's size into the request number. That is how the length reaches the
// node, so the size of the span decides the length recorded for the transfer.
Outcome SetFeature(int fd, std::span<std::uint8_t> report) {
    return Call(fd, HIDIOCSFEATURE(report.size()), report.data());
}

// Byte 0 of the buffer must hold the wanted report ID before the call; the answer then overwrites
// the buffer from its start.
Outcome GetFeature(int fd, std::span<std::uint8_t> report) {
    return Call(fd, HIDIOCGFEATURE(report.size()), report.data());
}

// The expected outcome of a successful call. Feature transfers give their byte count with the
// report ID included, while the raw info and descriptor ioctls give 0.
constexpr Outcome Answered(std::size_t bytes) {
    return {int(bytes), 0};
}

constexpr Outcome Failed(int error) {
    return {-1, error};
}

using CommandBuffer = std::array<std::uint8_t, CommandReport::Size>;

// Bytes not named here are zero, since the array is initialised from its first element alone.
CommandBuffer Command(std::uint8_t code) {
    CommandBuffer report{CommandReport::Id};
    report[CommandReport::Command] = code;
    return report;
}

CommandBuffer AnswerBuffer() {
    return CommandBuffer{CommandReport::Id};
}

// The version is little-endian, and the shift binds tighter than the OR: bytes 0x89 and 0x01 give
// 0x89 | 0x100 = 393.
std::uint16_t FirmwareIn(const CommandBuffer& answer) {
    return std::uint16_t(answer[CommandReport::Result] | answer[CommandReport::Result + 1] << 8);
}

namespace Upload = UploadReportLayout;

// A page of an image as the program uploads it, its data a pattern that differs per page.
std::vector<std::uint8_t> PageReport(std::uint8_t slot, std::uint8_t page) {
    std::vector<std::uint8_t> report(Upload::Size);
    report[0] = Upload::Id;
    report[Upload::Command] = Upload::CommandValue;
    report[Upload::Slot] = slot;
    report[Upload::Page] = page;
    for (std::size_t i = 0; i < Upload::PageSize; ++i) {
        // The sum is cut to 8 bits, so the pattern wraps. For slot 2, page 1 and i = 40 it is 280
        // + 3 = 283, stored as 27.
        report[Upload::Data + i] = std::uint8_t(i * 7 + slot + page);
    }
    return report;
}

// Takes slot and page from the report itself and compares its data with that part of the slot's
// image: page 0 starts at offset 0, page 1 at PageSize. The at() call throws on a slot outside the
// images.
bool PageStored(const VirtualMouse::Memory& memory, const std::vector<std::uint8_t>& report) {
    const ConfigImage& image = memory.images.at(report[Upload::Slot]);
    return std::equal(report.begin() + Upload::Data, report.end(),
                      image.begin() + report[Upload::Page] * Upload::PageSize);
}

hidraw_devinfo RawInfo(int fd) {
    hidraw_devinfo info{};
    EXPECT_EQ(Call(fd, HIDIOCGRAWINFO, &info), Answered(0));
    return info;
}

// Asks in two steps, as hidraw requires: the size first, then the bytes, with the size field
// filled in to say how many are wanted. The clamp keeps the returned range inside the fixed value
// array even if the reported size is negative or too large.
std::vector<std::uint8_t> Descriptor(int fd) {
    int size = 0;
    EXPECT_EQ(Call(fd, HIDIOCGRDESCSIZE, &size), Answered(0));
    hidraw_report_descriptor descriptor{};
    descriptor.size = std::uint32_t(size);
    EXPECT_EQ(Call(fd, HIDIOCGRDESC, &descriptor), Answered(0));
    return {descriptor.value, descriptor.value + std::clamp(size, 0, HID_MAX_DESCRIPTOR_SIZE)};
}

// Looks for an exact match in the second field of the mount table, the mount point. The path must
// therefore be written as the kernel lists it, without a trailing slash for instance.
bool IsMountPoint(const std::string& path) {
    std::ifstream mounts("/proc/self/mounts");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        fields >> device >> mountPoint;
        if (mountPoint == path) {
            return true;
        }
    }
    return false;
}

// What a report descriptor declares, read item by item as the kernel does.
struct Declared {
    std::uint32_t usagePage = 0; // of the first Application collection
    std::uint32_t usage = 0;
    std::map<std::uint32_t, std::uint32_t> featureBits; // per report ID
    int openCollections = 0;
};

// Walks the short items of a descriptor. The low two bits of a prefix give the data length, with 3
// meaning four bytes, and the rest selects the item. For example, 0x96 0x10 0x04 has length 2 and
// selector 0x94, so count becomes 0x0410 = 1040. Values persist until a later item replaces them,
// which is why a feature item can use the size, count and ID seen before it. A truncated item
// makes at() throw, which fails the test.
Declared Declarations(const std::vector<std::uint8_t>& descriptor) {
    Declared declared;
    std::uint32_t page = 0, usage = 0, size = 0, count = 0, id = 0;
    for (std::size_t i = 0; i < descriptor.size();) {
        const std::uint8_t prefix = descriptor[i];
        const std::size_t length = (prefix & 3) == 3 ? 4 : prefix & 3;
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < length; ++k) {
            value |= std::uint32_t(descriptor.at(i + 1 + k)) << (8 * k);
        }
        switch (prefix & 0xFC) {
        case 0x04:
            page = value;
            break;
        case 0x08:
            usage = value;
            break;
        case 0x74:
            size = value;
            break;
        case 0x84:
            id = value;
            break;
        case 0x94:
            count = value;
            break;
        case 0xB0:
            // Adds up, so a report split over several feature items is counted whole: 8 bits times
            // 1040 fields gives 8320. An item with count 0 still creates the map entry, which the
            // 0-byte case below relies on.
            declared.featureBits[id] += size * count;
            break;
        case 0xC0:
            --declared.openCollections;
            break;
        case 0xA0:
            // Value 1 is an Application collection. A usage page still at 0 means none was taken
            // yet, so later collections do not replace the first.
            if (value == 1 && declared.usagePage == 0) {
                declared.usagePage = page;
                declared.usage = usage;
            }
            ++declared.openCollections;
            break;
        }
        i += 1 + length;
    }
    return declared;
}

TEST(MouseDescriptor, DeclaresTheVendorCollectionAndBothFeatureReports) {
    struct Case {
        int commandBytes;
        int pageBytes;
    };
    // The sizes cover different item widths: 63 fits in one byte, 1040 needs two and 70000 needs
    // more than two. The 0 case expects the report to be declared, with no bits.
    for (const Case c : {Case{63, 1040}, Case{31, 1040}, Case{63, 200}, Case{0, 70000}}) {
        SCOPED_TRACE(std::to_string(c.commandBytes) + "/" + std::to_string(c.pageBytes));
        const Declared declared =
            Declarations(FuseHidrawNode::MouseDescriptor(c.commandBytes, c.pageBytes));
        EXPECT_EQ(declared.usagePage, 0xFF01u);
        EXPECT_EQ(declared.usage, 2u);
        EXPECT_EQ(declared.openCollections, 0);
        const std::map<std::uint32_t, std::uint32_t> bits = {
            {CommandReport::Id, std::uint32_t(c.commandBytes * 8)},
            {UploadReportLayout::Id, std::uint32_t(c.pageBytes * 8)}};
        EXPECT_EQ(declared.featureBits, bits);
    }
    EXPECT_EQ(FuseHidrawNode::MouseDescriptor(), FuseHidrawNode::MouseDescriptor(63, 1040));
}

// Mounts a node in this process and keeps one file open on it for the whole test. Tests can then
// change the node or the mouse directly while talking to it through the kernel.
class FuseHidrawNodeTest : public testing::Test {
protected:
    void SetUp() override {
        if (!MountOrSkip(node)) {
            return;
        }
        fd = ::open(node.NodePath().c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0) << node.NodePath() << ": " << std::strerror(errno);
        // Counts the mouse's trace records, so a test can tell a transfer the node failed by
        // itself from one that got through to the mouse.
        mouse.SetTraceListener([this](const TraceRecord&) { ++reachedMouse; });
    }
    // Also runs when SetUp stopped early, hence the check on fd. The listener captures this
    // fixture, so it is removed before the members are destroyed.
    void TearDown() override {
        if (fd >= 0) {
            ::close(fd);
        }
        mouse.SetTraceListener(nullptr);
    }

    Outcome Set(std::span<std::uint8_t> report) { return SetFeature(fd, report); }
    Outcome Get(std::span<std::uint8_t> report) { return GetFeature(fd, report); }

    VirtualMouse mouse;
    // Declared after the mouse and so destroyed before it: the node unmounts while the mouse it
    // refers to still exists.
    FuseHidrawNode node{mouse};
    int fd = -1;
    // Atomic because the listener runs while the node's own thread serves a transfer, and the test
    // thread reads and resets the count.
    std::atomic<int> reachedMouse = 0;
};

TEST_F(FuseHidrawNodeTest, AnswersRawInfoAndDescriptorAsSet) {
    hidraw_devinfo info = RawInfo(fd);
    EXPECT_EQ(info.bustype, unsigned(BUS_USB));
    EXPECT_EQ(std::uint16_t(info.vendor), 0x22D4);
    EXPECT_EQ(std::uint16_t(info.product), 0x1316);
    EXPECT_EQ(Descriptor(fd), FuseHidrawNode::MouseDescriptor());

    const std::vector<std::uint8_t> keyboard = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0};
    node.SetRawInfo(BUS_BLUETOOTH, 0x046D, 0xB01A);
    node.SetDescriptor(keyboard);
    info = RawInfo(fd);
    EXPECT_EQ(info.bustype, unsigned(BUS_BLUETOOTH));
    EXPECT_EQ(std::uint16_t(info.vendor), 0x046D);
    // The kernel's struct holds vendor and product as signed 16-bit values. Without the cast,
    // 0xB01A would compare as -20454.
    EXPECT_EQ(std::uint16_t(info.product), 0xB01A);
    EXPECT_EQ(Descriptor(fd), keyboard);

    char name[64] = {};
    // An ioctl the node does not implement gives ENOTTY. Neither it nor the information requests
    // above count as feature transfers.
    EXPECT_EQ(Call(fd, HIDIOCGRAWNAME(sizeof name), name), Failed(ENOTTY));
    EXPECT_EQ(node.FeatureTransfers(), 0);
}

TEST_F(FuseHidrawNodeTest, CommandExchangeReadsTheFirmwareVersion) {
    CommandBuffer request = Command(CommandCode::DeviceInfo);
    EXPECT_EQ(Set(request), Answered(64));
    CommandBuffer answer = AnswerBuffer();
    EXPECT_EQ(Get(answer), Answered(64));
    EXPECT_EQ(answer[CommandReport::Status], CommandReport::StatusDone);
    EXPECT_EQ(FirmwareIn(answer), 393);

    EXPECT_EQ(node.FeatureTransfers(), 2);
    const std::vector<Transfer> transfers = {{Direction::Set, 64, 0x60, 64},
                                             {Direction::Get, 64, 0x60, 64}};
    EXPECT_EQ(node.Transfers(), transfers);
}

TEST_F(FuseHidrawNodeTest, PageUploadReachesTheMouseMemory) {
    std::vector<std::uint8_t> page = PageReport(2, 1);
    EXPECT_EQ(Set(page), Answered(1041));
    EXPECT_TRUE(PageStored(mouse.GetMemory(), page));
    const std::vector<Transfer> transfers = {{Direction::Set, 1041, 0x61, 1041}};
    EXPECT_EQ(node.Transfers(), transfers);
}

TEST_F(FuseHidrawNodeTest, InjectedErrnoFailsExactlyThatManyTransfersBeforeTheMouse) {
    for (const int error : {EPIPE, EIO, ETIMEDOUT, EPROTO, ENODEV, EACCES}) {
        SCOPED_TRACE(std::strerror(error));
        reachedMouse = 0;
        node.FailNext(error, 2);
        CommandBuffer request = Command(CommandCode::DeviceInfo);
        CommandBuffer answer = AnswerBuffer();
        EXPECT_EQ(Set(request), Failed(error));
        EXPECT_EQ(Get(answer), Failed(error));
        EXPECT_EQ(reachedMouse, 0);
        EXPECT_EQ(Set(request), Answered(64));
        EXPECT_EQ(Get(answer), Answered(64));
        EXPECT_EQ(FirmwareIn(answer), 393);
        EXPECT_EQ(reachedMouse, 2);
    }
    // Six errnos with four transfers each; the failed ones count as arrived too. The ENODEV round
    // also shows that an injected ENODEV is a single failure and does not unplug the node.
    EXPECT_EQ(node.FeatureTransfers(), 24);
}

TEST_F(FuseHidrawNodeTest, MouseFailuresComeBackAsTheirErrno) {
    const std::pair<TransportError, int> cases[] = {
        {TransportError::NotReady, EAGAIN},    {TransportError::Crc, EPROTO},
        {TransportError::WriteFault, EIO},     {TransportError::InvalidParameter, EPIPE},
        {TransportError::FunctionFailed, EIO}, {TransportError::AccessDenied, EACCES},
        {TransportError::NoDevice, ENODEV},    {TransportError::Other, EIO},
    };
    for (const auto& [kind, error] : cases) {
        SCOPED_TRACE(TransportErrorName(kind));
        mouse.FailTransfers(1, kind);
        CommandBuffer request = Command(CommandCode::DeviceInfo);
        EXPECT_EQ(Set(request), Failed(error));
        // The node records the negative errno, while the caller sees -1 and the positive value in
        // errno.
        EXPECT_EQ(node.Transfers().back().result, -error);
    }
    // A request the mouse cannot parse is refused like a stalled one.
    std::array<std::uint8_t, 10> tooShort{CommandReport::Id};
    EXPECT_EQ(Set(tooShort), Failed(EPIPE));
}

TEST_F(FuseHidrawNodeTest, ShortAnswerReturnsItsLengthAndLeavesTheBufferTail) {
    node.AnswerShort(9, 1);
    CommandBuffer request = Command(CommandCode::DeviceInfo);
    EXPECT_EQ(Set(request), Answered(64)); // sets are never cut
    CommandBuffer answer = AnswerBuffer();
    // Fills all but the report ID with a marker, so bytes the answer wrote can be told from bytes
    // left alone. With a 9-byte answer, bytes 2 to 8 become 0 and those from 9 on keep 0xAA.
    std::fill(answer.begin() + 1, answer.end(), 0xAA);
    EXPECT_EQ(Get(answer), Answered(9));
    EXPECT_EQ(answer[CommandReport::Status], CommandReport::StatusDone);
    EXPECT_TRUE(std::all_of(answer.begin() + 2, answer.begin() + 9, [](int b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(answer.begin() + 9, answer.end(), [](int b) { return b == 0xAA; }));

    EXPECT_EQ(Set(request), Answered(64));
    answer = AnswerBuffer();
    EXPECT_EQ(Get(answer), Answered(64));
    EXPECT_EQ(FirmwareIn(answer), 393);
}

TEST_F(FuseHidrawNodeTest, LateAnswerCanAlsoFail) {
    constexpr auto kDelay = 200ms;
    node.AnswerLate(kDelay, 1);
    // Both faults fall on the same transfer, which waits 200 ms and then fails. The second Set
    // meets neither, so the mouse is reached once.
    node.FailNext(ETIMEDOUT, 1);
    CommandBuffer request = Command(CommandCode::DeviceInfo);
    const auto start = Clock::now();
    EXPECT_EQ(Set(request), Failed(ETIMEDOUT));
    EXPECT_GE(Clock::now() - start, kDelay);
    EXPECT_EQ(Set(request), Answered(64));
    EXPECT_EQ(reachedMouse, 1);
}

TEST_F(FuseHidrawNodeTest, UnmountEndsALateAnswerAndLeavesNoMount) {
    node.AnswerLate(FuseHidrawNode::kMaxDelay, 1);
    Outcome outcome;
    // The ioctl blocks until it is answered, so it needs its own thread. Outcome has no lock: it
    // is written there and read here only after join.
    std::thread caller([&] {
        CommandBuffer request = Command(CommandCode::DeviceInfo);
        outcome = Set(request);
    });
    const auto arrived = Clock::now() + 10s;
    // Unmounting before the transfer has arrived would not test a delay cut short. The 10 s limit
    // keeps the loop from hanging if it does not arrive.
    while (node.FeatureTransfers() == 0 && Clock::now() < arrived) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(node.FeatureTransfers(), 1);
    // Taken before Unmount, since NodePath is empty afterwards.
    const std::string folder = std::filesystem::path(node.NodePath()).parent_path().string();
    ASSERT_TRUE(IsMountPoint(folder));

    const auto start = Clock::now();
    node.Unmount();
    caller.join();
    EXPECT_LT(Clock::now() - start, FuseHidrawNode::kMaxDelay / 2);
    // Ending the delay early does not fail the transfer: the mouse still answers it in full.
    EXPECT_EQ(outcome, Answered(64));
    EXPECT_FALSE(node.Mounted());
    EXPECT_FALSE(IsMountPoint(folder));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(FuseHidrawNodeTest, UnplugFailsEveryIoctlAndOpen) {
    node.Unplug();
    hidraw_devinfo info{};
    EXPECT_EQ(Call(fd, HIDIOCGRAWINFO, &info), Failed(ENODEV));
    int size = 0;
    EXPECT_EQ(Call(fd, HIDIOCGRDESCSIZE, &size), Failed(ENODEV));
    CommandBuffer request = Command(CommandCode::DeviceInfo);
    EXPECT_EQ(Set(request), Failed(ENODEV));
    EXPECT_EQ(::open(node.NodePath().c_str(), O_RDWR | O_CLOEXEC), -1);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_EQ(reachedMouse, 0);
}

TEST_F(FuseHidrawNodeTest, RefusedOpenFailsNewOpensOnly) {
    node.RefuseOpen(EACCES);
    EXPECT_EQ(::open(node.NodePath().c_str(), O_RDWR | O_CLOEXEC), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(node.OpenFailure(), EACCES);
    CommandBuffer request = Command(CommandCode::DeviceInfo);
    EXPECT_EQ(Set(request), Answered(64)) << "a file open already keeps working";

    node.RefuseOpen(0);
    const int again = ::open(node.NodePath().c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(again, 0) << std::strerror(errno);
    ::close(again);
    node.RefuseOpen(EACCES);
    node.Unplug();
    // Unplugging takes precedence over a refusal set earlier.
    EXPECT_EQ(node.OpenFailure(), ENODEV);
}

TEST_F(FuseHidrawNodeTest, UnplugAfterLetsThatManyTransfersThroughFailedOnesIncluded) {
    // The EPROTO failure is the first of the three and the two answered pages are the others, so
    // the node goes after the third. The fourth Set is refused with ENODEV but still counts as
    // arrived, which makes the total 4.
    node.UnplugAfter(3);
    node.FailNext(EPROTO, 1);
    std::vector<std::uint8_t> page = PageReport(0, 0);
    EXPECT_EQ(Set(page), Failed(EPROTO));
    EXPECT_EQ(Set(page), Answered(1041));
    EXPECT_FALSE(node.Unplugged());
    page = PageReport(0, 1);
    EXPECT_EQ(Set(page), Answered(1041));
    EXPECT_TRUE(node.Unplugged());
    page = PageReport(1, 0);
    EXPECT_EQ(Set(page), Failed(ENODEV));
    EXPECT_EQ(::open(node.NodePath().c_str(), O_RDWR | O_CLOEXEC), -1);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_EQ(node.FeatureTransfers(), 4);
    EXPECT_FALSE(PageStored(mouse.GetMemory(), page));
}

// The program, as end-to-end tests run it.
class HidrawNodeProgram : public testing::Test {
protected:
    void SetUp() override { FuseOrSkip(); }

    int Open() const { return ::open(node.c_str(), O_RDWR | O_CLOEXEC); }

    // Members are initialised in this order, and dir and node are built from folder, so it has to
    // come first. The tests do not create dir themselves.
    TempFolder folder;
    const std::string dir = folder / "dev";
    const std::string node = dir + "/hidraw0";
};

TEST_F(HidrawNodeProgram, ServesUntilSigtermKeepingStateAndTraceThenUnmounts) {
    const std::string state = folder / "state.bin";
    const std::string trace = folder / "trace.txt";
    BackgroundProcess program(
        HIDRAW_NODE, {"--dir", dir, "--state", state, "--trace", trace, "--firmware", "401"});
    ASSERT_TRUE(WaitForPath(node, 10s)) << "hidraw-node did not mount " << dir;
    const int fd = Open();
    ASSERT_GE(fd, 0) << std::strerror(errno);
    CommandBuffer request = Command(CommandCode::DeviceInfo);
    EXPECT_EQ(SetFeature(fd, request), Answered(64));
    CommandBuffer answer = AnswerBuffer();
    EXPECT_EQ(GetFeature(fd, answer), Answered(64));
    EXPECT_EQ(FirmwareIn(answer), 401);
    std::vector<std::uint8_t> page = PageReport(3, 1);
    EXPECT_EQ(SetFeature(fd, page), Answered(1041));
    ::close(fd);

    // Both are written before the transfer is answered.
    std::string error;
    // The state is loaded while the program is still running, so this does not depend on a write
    // at exit.
    const std::optional<VirtualMouse::Memory> memory = SimStateFile::Load(state, error);
    ASSERT_TRUE(memory) << error;
    EXPECT_TRUE(PageStored(*memory, page));
    const std::vector<std::uint8_t> traced = ReadBytes(trace);
    const std::string lines(traced.begin(), traced.end());
    // The lines are searched for without their beginnings, and their order is not checked. The
    // closing newline makes sure nothing follows the last field.
    for (const char* line :
         {" set 0x60 cmd=0x02 sub=0x00 slot=0\n", " get 0x60 cmd=0x02 status=1\n",
          " set 0x61 cmd=0x08 slot=3 page=1\n"}) {
        EXPECT_NE(lines.find(line), std::string::npos) << line << "not in:\n" << lines;
    }

    EXPECT_EQ(program.Stop(), 0);
    EXPECT_FALSE(IsMountPoint(dir));
    EXPECT_FALSE(std::filesystem::exists(node));
}

TEST_F(HidrawNodeProgram, StartsWithTheFaultsAndDescriptorItWasGiven) {
    // The first Set is both late and failed, the second passes, and the Get is cut to 9 bytes.
    // Those are the three transfers before the unplug, so the next Set gets ENODEV. Reading the
    // descriptor in between does not use up any of them.
    BackgroundProcess program(HIDRAW_NODE,
                              {"--dir", dir, "--late", "100:1", "--fail", "EPROTO:1", "--short",
                               "9:1", "--unplug-after", "3", "--descriptor-command-bytes", "31"});
    ASSERT_TRUE(WaitForPath(node, 10s)) << "hidraw-node did not mount " << dir;
    const int fd = Open();
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(Descriptor(fd), FuseHidrawNode::MouseDescriptor(31, 1040));
    CommandBuffer request = Command(CommandCode::DeviceInfo);
    const auto start = Clock::now();
    EXPECT_EQ(SetFeature(fd, request), Failed(EPROTO));
    EXPECT_GE(Clock::now() - start, 100ms);
    EXPECT_EQ(SetFeature(fd, request), Answered(64));
    CommandBuffer answer = AnswerBuffer();
    EXPECT_EQ(GetFeature(fd, answer), Answered(9));
    EXPECT_EQ(SetFeature(fd, request), Failed(ENODEV));
    ::close(fd);
    EXPECT_EQ(program.Stop(), 0);
}

TEST(HidrawNodeArguments, WrongOnesAreRefusedBeforeMounting) {
    TempFolder folder;
    const std::string dir = folder / "dev";
    // Covers a missing folder option or value, an errno name not accepted, a missing or
    // non-numeric count, a negative delay, a version above the 16-bit limit of 65535 and an
    // unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--dir"},
        {"--dir", dir, "--fail", "EAGAIN:1"},
        {"--dir", dir, "--fail", "EPIPE"},
        {"--dir", dir, "--short", "9:x"},
        {"--dir", dir, "--late", "-5:1"},
        {"--dir", dir, "--firmware", "70000"},
        {"--dir", dir, "--colour", "red"},
        {"--dir", dir, "--refuse-open", "EPERMS"},
    };
    for (const std::vector<std::string>& args : cases) {
        const std::string line = std::accumulate(
            args.begin(), args.end(), std::string(),
            [](std::string all, const std::string& arg) { return all + " " + arg; });
        SCOPED_TRACE(line);
        const ProcessResult result = RunProcess(HIDRAW_NODE, args);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find("usage: hidraw-node"), std::string::npos) << result.err;
        // The folder not existing shows that the arguments were refused before anything was set up
        // on disk.
        EXPECT_FALSE(std::filesystem::exists(dir));
    }
}

} // namespace
} // namespace torvik::test
