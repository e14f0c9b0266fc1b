/*
 * Table-driven checks of the logic around hidraw feature reports, followed by one run of the
 * transport itself. The first three tests call free functions that take an errno, a transfer
 * result or descriptor bytes as plain values, so they need no device. The last test opens a
 * regular file through HidrawTransport and reads LastError() after each refused call. The tests
 * share no state.
 */
#include "platform/hidraw/HidrawTransport.h"

#include "FuseHidrawNode.h"
#include "TestFiles.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>

namespace torvik {
namespace {

// Several errno values fold into one kind, and values without a kind of their own, such as ENOTTY
// and EBADF, end as Other.
TEST(TransportErrorFromErrno, KindPerErrno) {
    struct Case {
        int error;
        TransportError kind;
    };
    const Case cases[] = {
        {EAGAIN, TransportError::NotReady},
        {EBUSY, TransportError::NotReady},
        {EINTR, TransportError::NotReady},
        {ETIMEDOUT, TransportError::TimedOut},
        {EPROTO, TransportError::Crc},
        {EILSEQ, TransportError::Crc},
        {ETIME, TransportError::Crc},
        {EPIPE, TransportError::InvalidParameter},
        {EINVAL, TransportError::InvalidParameter},
        {EIO, TransportError::FunctionFailed},
        {EACCES, TransportError::AccessDenied},
        {EPERM, TransportError::AccessDenied},
        {ENODEV, TransportError::NoDevice},
        {ENXIO, TransportError::NoDevice},
        {ESHUTDOWN, TransportError::NoDevice},
        {ENOTTY, TransportError::Other},
        {EBADF, TransportError::Other},
        {ENOMEM, TransportError::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TransportErrorFromErrno(c.error), c.kind) << std::strerror(c.error);
    }
}

// The two directions judge a short count differently. A Set that moved 1024 of 1041 bytes is a
// WriteFault, while a Get that returned 9 of 64 is a success.
TEST(FeatureTransferError, FailuresAndShortTransfers) {
    using enum FeatureDirection;
    struct Case {
        FeatureDirection direction;
        long result;
        int error;
        std::size_t length;
        TransportError kind;
    };
    const Case cases[] = {
        {Set, 64, 0, 64, TransportError::None},
        {Set, 1041, 0, 1041, TransportError::None},
        {Get, 64, 0, 64, TransportError::None},
        {Set, 1024, 0, 1041, TransportError::WriteFault},
        {Set, 0, 0, 64, TransportError::WriteFault},
        // The device may answer shorter than asked; an empty answer says nothing.
        {Get, 9, 0, 64, TransportError::None},
        {Get, 0, 0, 64, TransportError::FunctionFailed},
        {Set, -1, EPIPE, 64, TransportError::InvalidParameter},
        {Get, -1, EPROTO, 64, TransportError::Crc},
        {Get, -1, ENODEV, 64, TransportError::NoDevice},
        // errno is stale after a call that succeeded.
        {Get, 64, EACCES, 64, TransportError::None},
    };
    // The errno column counts only where result is negative: Get with 64 bytes and a leftover
    // EACCES still yields None.
    for (const Case& c : cases) {
        EXPECT_EQ(FeatureTransferError(c.direction, c.result, c.error, c.length), c.kind)
            << (c.direction == Set ? "set " : "get ") << c.result << "/" << c.length;
    }
}

// Expected lengths include the report ID byte, while the arguments of MouseDescriptor count data
// bytes. 17 data bytes therefore give 18, the shortest command report accepted, and 16 give 17,
// which is refused.
TEST(MouseFeatureLengths, WhatTheCommandsCanTalkWith) {
    struct Case {
        std::string name;
        std::vector<std::uint8_t> descriptor;
        std::optional<FeatureLengths> expected;
        std::string reason;
    };
    const Case cases[] = {
        {"as shipped", test::FuseHidrawNode::MouseDescriptor(), FeatureLengths{64, 1041}, ""},
        {"a longer command report", test::FuseHidrawNode::MouseDescriptor(95, 1040),
         FeatureLengths{96, 1041}, ""},
        {"just long enough for the version", test::FuseHidrawNode::MouseDescriptor(17, 1040),
         FeatureLengths{18, 1041}, ""},
        {"too short for the version", test::FuseHidrawNode::MouseDescriptor(16, 1040), std::nullopt,
         "report 0x60: 17 bytes, 18 needed"},
        {"a page report too short for a page", test::FuseHidrawNode::MouseDescriptor(63, 1000),
         std::nullopt, "report 0x61: 1001 bytes, 1041 needed"},
        {"no reports at all",
         {0x06, 0x01, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0xC0},
         std::nullopt,
         "report 0x60: 0 bytes, 18 needed; report 0x61: 0 bytes, 1041 needed"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case shows that success leaves the reason empty. When both
        // reports are too short, both complaints appear, joined by a semicolon.
        std::string reason;
        EXPECT_EQ(MouseFeatureLengths(c.descriptor, reason), c.expected) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
}

// A regular file stands in for the node: the feature ioctls reach the kernel and are refused
// with ENOTTY, which is final.
TEST(HidrawTransport, IoctlOnANonHidrawFileFailsWithoutRetry) {
    test::TempFolder folder;
    const std::string path = folder / "hidraw0";
    test::WriteBytes(path, {});
    HidrawTransport transport(::open(path.c_str(), O_RDWR | O_CLOEXEC), path);

    // Byte 0 is the report ID 0x60, and the remaining 63 bytes are zero.
    std::array<std::uint8_t, 64> report{0x60};
    EXPECT_FALSE(transport.SetFeature(report));
    EXPECT_EQ(transport.LastError(), TransportError::Other);
    // An ioctl on this file would end in ENOTTY and so in Other. InvalidParameter shows that the
    // empty buffer was judged by the transport's own check.
    EXPECT_FALSE(transport.GetFeature(std::span<std::uint8_t>()));
    EXPECT_EQ(transport.LastError(), TransportError::InvalidParameter);
    // A usable buffer brings back Other, so LastError() describes the latest call and does not
    // stick at an earlier failure.
    EXPECT_FALSE(transport.GetFeature(report));
    EXPECT_EQ(transport.LastError(), TransportError::Other);
    EXPECT_EQ(transport.Node(), path);
}

} // namespace
} // namespace torvik
