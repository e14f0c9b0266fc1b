#include "platform/hidraw/HidrawTransport.h"

#include "TestFiles.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace torvik {
namespace {

TEST(TransportErrorFromErrno, KindPerErrno) {
    struct Case {
        int error;
        TransportError kind;
    };
    const Case cases[] = {
        {EAGAIN, TransportError::NotReady},
        {EBUSY, TransportError::NotReady},
        {EINTR, TransportError::NotReady},
        {ETIMEDOUT, TransportError::NotReady},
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
        {Get, 9, 0, 64, TransportError::FunctionFailed},
        {Set, -1, EPIPE, 64, TransportError::InvalidParameter},
        {Get, -1, EPROTO, 64, TransportError::Crc},
        {Get, -1, ENODEV, 64, TransportError::NoDevice},
        // errno is stale after a call that succeeded.
        {Get, 64, EACCES, 64, TransportError::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FeatureTransferError(c.direction, c.result, c.error, c.length), c.kind)
            << (c.direction == Set ? "set " : "get ") << c.result << "/" << c.length;
    }
}

// A regular file stands in for the node: the feature ioctls reach the kernel and are refused
// with ENOTTY, which is final.
TEST(HidrawTransport, IoctlOnANonHidrawFileFailsWithoutRetry) {
    test::TempFolder folder;
    const std::string path = folder / "hidraw0";
    test::WriteBytes(path, {});
    HidrawTransport transport(::open(path.c_str(), O_RDWR | O_CLOEXEC), path);

    std::array<std::uint8_t, 64> report{0x60};
    EXPECT_FALSE(transport.SetFeature(report));
    EXPECT_EQ(transport.LastError(), TransportError::Other);
    EXPECT_FALSE(transport.GetFeature(std::span<std::uint8_t>()));
    EXPECT_EQ(transport.LastError(), TransportError::InvalidParameter);
    EXPECT_FALSE(transport.GetFeature(report));
    EXPECT_EQ(transport.LastError(), TransportError::Other);
    EXPECT_EQ(transport.Node(), path);
}

} // namespace
} // namespace torvik
