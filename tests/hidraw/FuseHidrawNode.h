#pragma once

// A hidraw node served by the test itself: a FUSE file system with one file, hidraw0, whose
// hidraw ioctls the kernel passes to us unchanged (their numbers carry direction and size, so
// FUSE may forward them). Feature reports go to a VirtualMouse; raw info and the report
// descriptor are the fixture's own. Faults are injected between the kernel and the mouse, at
// the errno level a real hidraw node shows.

#include "sim/VirtualMouse.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace torvik::test {

class FuseHidrawNode {
public:
    // One HIDIOCSFEATURE or HIDIOCGFEATURE as it arrived, and how it was answered.
    struct FeatureTransfer {
        enum class Direction : std::uint8_t { Set, Get };
        Direction direction = Direction::Set;
        std::size_t length = 0;    // from the ioctl number, report ID included
        std::uint8_t reportId = 0; // byte 0 of what the caller passed
        int result = 0;            // the ioctl's result: bytes answered, or -errno
        bool operator==(const FeatureTransfer&) const = default;
    };

    static constexpr std::uint32_t kDefaultBus = 0x03; // BUS_USB
    static constexpr std::uint16_t kDefaultVendor = 0x22D4;
    static constexpr std::uint16_t kDefaultProduct = 0x1316;
    // Every injected delay is cut to this, so a mistaken one cannot hang a test.
    static constexpr std::chrono::milliseconds kMaxDelay{30'000};

    explicit FuseHidrawNode(VirtualMouse& mouse);
    ~FuseHidrawNode(); // unmounts
    FuseHidrawNode(const FuseHidrawNode&) = delete;
    FuseHidrawNode& operator=(const FuseHidrawNode&) = delete;

    // Mounts on a new temporary folder (removed again on unmount) and starts serving on a
    // thread of its own. False, with the reason, when FUSE cannot be mounted here. Should the
    // process end without Unmount (a crash, a sanitizer's abort, SIGKILL), a child process
    // unmounts it, so no dead mount and no thread waiting on it are left behind.
    bool Mount(std::string& error);
    // Mounts on an existing empty folder the caller owns.
    bool MountAt(const std::string& folder, std::string& error);
    // Stops serving and unmounts, also with files still open on the node (they then fail);
    // delayed answers end early. Nothing happens when not mounted.
    void Unmount();
    bool Mounted() const;
    // The folder's hidraw0; empty when not mounted.
    std::string NodePath() const;

    // What HIDIOCGRAWINFO answers.
    void SetRawInfo(std::uint32_t bus, std::uint16_t vendor, std::uint16_t product);
    // What HIDIOCGRDESCSIZE and HIDIOCGRDESC answer; at most HID_MAX_DESCRIPTOR_SIZE (4096)
    // bytes, longer ones are cut.
    void SetDescriptor(std::vector<std::uint8_t> descriptor);
    // The mouse's configuration collection: an Application collection on vendor usage page
    // 0xFF01, usage 2, declaring feature report 0x60 with 63 data bytes and feature report 0x61
    // with 1040, each byte one 8-bit field.
    static std::vector<std::uint8_t> MouseDescriptor();
    // The same collection with other data sizes (the report ID byte not counted).
    static std::vector<std::uint8_t> MouseDescriptor(int commandDataBytes, int pageDataBytes);

    // Faults, each for the feature transfers that arrive next, Set and Get alike unless said.
    // They combine: a transfer can be late and then fail.
    //
    // The next count transfers fail with errnoValue and never reach the mouse.
    void FailNext(int errnoValue, int count);
    // The next count Gets that the mouse answers return only the first bytes bytes (the result
    // is bytes); the rest of the caller's buffer is left as it was, as the kernel does when the
    // device sends a shorter report.
    void AnswerShort(std::size_t bytes, int count);
    // The next count transfers are answered after delay (at most kMaxDelay).
    void AnswerLate(std::chrono::milliseconds delay, int count);
    // From now on every ioctl and every open fails with ENODEV, as after a disconnect.
    void Unplug();
    // Unplugs once that many more feature transfers were answered, failed ones included; 0
    // unplugs at once.
    void UnplugAfter(int transfers);
    bool Unplugged() const;
    // From now on every open fails with errnoValue (EACCES: a node this user may not open, as
    // one without the udev rule); files open already keep working. 0 opens again.
    void RefuseOpen(int errnoValue);
    // The errno an open fails with now (ENODEV once unplugged); 0 when it succeeds.
    int OpenFailure() const;

    // Feature transfers that arrived, answered or still in progress.
    int FeatureTransfers() const;
    // The answered ones, in the order they arrived.
    std::vector<FeatureTransfer> Transfers() const;

private:
    struct Operations; // the FUSE callbacks
    struct Session;    // the libfuse session and its serving thread

    // The faults one transfer meets, taken when it arrives.
    struct Plan {
        std::chrono::milliseconds delay{0};
        int failure = 0; // errno, 0: none
    };

    // An ioctl's answer: a result (>= 0) with the bytes to copy back, or -errno.
    struct Reply {
        int result = 0;
        std::vector<std::uint8_t> data;
    };

    bool MountOn(const std::string& folder, bool ownsFolder, std::string& error);
    Reply Ioctl(unsigned int request, const void* in, std::size_t inSize, std::size_t outSize);
    Reply Feature(FeatureTransfer::Direction direction, const std::uint8_t* in, std::size_t length);
    bool Admit(Plan& plan); // false when unplugged
    void WaitOut(std::chrono::milliseconds delay);
    Reply AskMouse(FeatureTransfer::Direction direction, const std::uint8_t* in,
                   std::size_t length);
    void Record(FeatureTransfer transfer);

    VirtualMouse& mouse_;

    mutable std::mutex mutex_;              // guards everything below
    std::condition_variable stopRequested_; // ends delays early
    bool stopping_ = false;
    std::uint32_t bus_ = kDefaultBus;
    std::uint16_t vendor_ = kDefaultVendor;
    std::uint16_t product_ = kDefaultProduct;
    std::vector<std::uint8_t> descriptor_;
    int failErrno_ = 0;
    int failCount_ = 0;
    std::size_t shortBytes_ = 0;
    int shortCount_ = 0;
    std::chrono::milliseconds lateDelay_{0};
    int lateCount_ = 0;
    bool unplugged_ = false;
    int openRefusal_ = 0;           // errno, 0: none
    int transfersBeforeUnplug_ = 0; // 0: no unplug planned
    int arrived_ = 0;
    std::vector<FeatureTransfer> transfers_;

    std::unique_ptr<Session> session_; // set while mounted; touched by the owning thread only
};

} // namespace torvik::test
