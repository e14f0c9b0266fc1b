#pragma once

#include "device/HidTransport.h"

#include <cstddef>
#include <string>

namespace torvik {

// The error kind of a failed hidraw call, by errno:
//
//   EAGAIN, EBUSY, EINTR, ETIMEDOUT  NotReady          retried
//   EPROTO, EILSEQ, ETIME            Crc               retried (USB bus errors, often just
//                                                      before a disconnect)
//   EPIPE, EINVAL                    InvalidParameter  retried (a stalled control transfer: the
//                                                      mouse rejected the request; a bad length)
//   EIO                              FunctionFailed    retried
//   EACCES, EPERM                    AccessDenied      final
//   ENODEV, ENXIO, ESHUTDOWN         NoDevice          final (unplugged)
//   anything else                    Other             final
//
// ETIMEDOUT is the control transfer's 5 s timeout in usbhid: the mouse did not answer, as when
// it is busy. EPIPE and EINVAL stand for Windows' ERROR_INVALID_PARAMETER, which the device
// protocol retries.
TransportError TransportErrorFromErrno(int error);

// The error kind of one HIDIOCSFEATURE / HIDIOCGFEATURE call that returned `result` (with errno
// `error` when negative) for a report of `length` bytes. A short transfer is a failure:
// WriteFault when sending, FunctionFailed when reading.
enum class FeatureDirection { Set, Get };
TransportError FeatureTransferError(FeatureDirection direction, long result, int error,
                                    std::size_t length);

// A feature-report transport on an open hidraw node. Both calls go to the device's control
// endpoint and block until it answers or the kernel gives up.
class HidrawTransport : public HidTransport {
public:
    // Takes ownership of `fd`, an open hidraw node; `node` names it in messages.
    HidrawTransport(int fd, std::string node);
    ~HidrawTransport() override;
    HidrawTransport(const HidrawTransport&) = delete;
    HidrawTransport& operator=(const HidrawTransport&) = delete;

    bool SetFeature(std::span<const std::uint8_t> report) override;
    bool GetFeature(std::span<std::uint8_t> report) override;
    TransportError LastError() const override { return lastError_; }

    const std::string& Node() const { return node_; }

private:
    int fd_;
    std::string node_;
    TransportError lastError_ = TransportError::None;
};

} // namespace torvik
