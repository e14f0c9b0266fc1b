#include "platform/hidraw/HidrawTransport.h"

#include <cerrno>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace torvik {

namespace {

// The ioctl number carries the length in _IOC_SIZEBITS (14) bits; a longer buffer cannot be
// described and would silently wrap.
constexpr std::size_t kMaxIoctlLength = _IOC_SIZEMASK;

bool LengthFits(std::size_t length) {
    return length > 0 && length <= kMaxIoctlLength;
}

} // namespace

TransportError TransportErrorFromErrno(int error) {
    switch (error) {
    case EAGAIN:
    case EBUSY:
    case EINTR:
    case ETIMEDOUT:
        return TransportError::NotReady;
    case EPROTO:
    case EILSEQ:
    case ETIME:
        return TransportError::Crc;
    case EPIPE:
    case EINVAL:
        return TransportError::InvalidParameter;
    case EIO:
        return TransportError::FunctionFailed;
    case EACCES:
    case EPERM:
        return TransportError::AccessDenied;
    case ENODEV:
    case ENXIO:
    case ESHUTDOWN:
        return TransportError::NoDevice;
    default:
        return TransportError::Other;
    }
}

TransportError FeatureTransferError(FeatureDirection direction, long result, int error,
                                    std::size_t length) {
    if (result < 0) {
        return TransportErrorFromErrno(error);
    }
    if (static_cast<std::size_t>(result) < length) {
        return direction == FeatureDirection::Set ? TransportError::WriteFault
                                                  : TransportError::FunctionFailed;
    }
    return TransportError::None;
}

HidrawTransport::HidrawTransport(int fd, std::string node) : fd_(fd), node_(std::move(node)) {}

HidrawTransport::~HidrawTransport() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool HidrawTransport::SetFeature(std::span<const std::uint8_t> report) {
    if (!LengthFits(report.size())) {
        lastError_ = TransportError::InvalidParameter;
        return false;
    }
    // Returns the number of bytes sent, report ID included.
    const int result = ::ioctl(fd_, HIDIOCSFEATURE(report.size()), report.data());
    lastError_ = FeatureTransferError(FeatureDirection::Set, result, errno, report.size());
    return lastError_ == TransportError::None;
}

bool HidrawTransport::GetFeature(std::span<std::uint8_t> report) {
    if (!LengthFits(report.size())) {
        lastError_ = TransportError::InvalidParameter;
        return false;
    }
    // Byte 0 selects the report; the answer comes back with the report ID in byte 0 and the
    // result counts it (Documentation/hid/hidraw.rst).
    const int result = ::ioctl(fd_, HIDIOCGFEATURE(report.size()), report.data());
    lastError_ = FeatureTransferError(FeatureDirection::Get, result, errno, report.size());
    return lastError_ == TransportError::None;
}

} // namespace torvik
