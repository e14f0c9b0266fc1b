#pragma once

#include "device/HidTransport.h"
#include "device/Reports.h"
#include "platform/MouseClaims.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace torvik {

// The error kind of a failed hidraw call, by errno:
//
//   EAGAIN, EBUSY, EINTR             NotReady          retried
//   EPROTO, EILSEQ, ETIME            Crc               retried (USB bus errors, often just
//                                                      before a disconnect)
//   EPIPE, EINVAL                    InvalidParameter  retried (a stalled control transfer: the
//                                                      mouse rejected the request; a bad length)
//   EIO                              FunctionFailed    retried
//   ETIMEDOUT                        TimedOut          final
//   EACCES, EPERM                    AccessDenied      final
//   ENODEV, ENXIO, ESHUTDOWN         NoDevice          final (unplugged)
//   anything else                    Other             final
//
// ETIMEDOUT is usbhid's 5 s control timeout, after which the kernel has already retried: the
// mouse does not answer, and asking again would only keep its caller waiting as long again.
// EPIPE and EINVAL stand for Windows' ERROR_INVALID_PARAMETER, which the device protocol retries.
TransportError TransportErrorFromErrno(int error);

// The error kind of one HIDIOCSFEATURE / HIDIOCGFEATURE call that returned `result` (with errno
// `error` when negative) for a report of `length` bytes. A short send is a WriteFault; a read
// may be shorter than asked for (the device sends what it has), but not empty.
enum class FeatureDirection { Set, Get };
TransportError FeatureTransferError(FeatureDirection direction, long result, int error,
                                    std::size_t length);

// The lengths, report ID included, of the mouse's two feature reports as its descriptor declares
// them (64 and 1041 on the mouse as shipped).
struct FeatureLengths {
    std::size_t command = CommandReport::Size;
    std::size_t page = UploadReportLayout::Size;
    bool operator==(const FeatureLengths&) const = default;
};

// The lengths a report descriptor declares for reports 0x60 and 0x61; nullopt, with the reason
// for the user, when either is missing or too short to carry what the commands send and read
// (0x60 up to the version's high byte, 0x61 a whole page).
std::optional<FeatureLengths> MouseFeatureLengths(std::span<const std::uint8_t> descriptor,
                                                  std::string& reason);

// A feature-report transport on an open hidraw node. Both calls go to the device's control
// endpoint and block until it answers or the kernel gives up.
//
// Reports go out with the length the mouse declares: a request is cut or padded with zeros to
// it, and an answer is read at that length and handed back as far as the caller's buffer
// reaches. The exchange and analysis claims are advisory locks on the node (MouseClaims), which
// every program of ours that opens the same node honours.
class HidrawTransport : public HidTransport {
public:
    // Takes ownership of `fd`, an open hidraw node; `node` names it in messages.
    HidrawTransport(int fd, std::string node, FeatureLengths lengths = {});
    ~HidrawTransport() override;
    HidrawTransport(const HidrawTransport&) = delete;
    HidrawTransport& operator=(const HidrawTransport&) = delete;

    bool SetFeature(std::span<const std::uint8_t> report) override;
    std::size_t GetFeature(std::span<std::uint8_t> report) override;
    TransportError LastError() const override { return lastError_; }
    bool TryLockExchange() override { return claims_.TryLockExchange(); }
    void UnlockExchange() override { claims_.UnlockExchange(); }
    void ClaimAnalysis() override { claims_.ClaimAnalysis(); }
    void ReleaseAnalysis() override { claims_.ReleaseAnalysis(); }
    bool AnalysisElsewhere() const override { return claims_.AnalysisElsewhere(); }

    const std::string& Node() const { return node_; }

private:
    // The declared length of the report in byte 0, or the buffer's own for another report.
    std::size_t DeclaredLength(std::span<const std::uint8_t> report) const;
    // The report at its declared length, in `storage`; empty, with LastError() set, when no
    // ioctl can carry that length.
    std::span<std::uint8_t> AtDeclaredLength(std::span<const std::uint8_t> report,
                                             std::vector<std::uint8_t>& storage);

    int fd_;
    MouseClaims claims_{fd_};
    std::string node_;
    FeatureLengths lengths_;
    TransportError lastError_ = TransportError::None;
};

} // namespace torvik
