/*
 * Carries feature reports to and from the mouse over the hidraw ioctls and turns their results
 * into error kinds for the caller. MouseFeatureLengths() checks the descriptor first and yields
 * the lengths a transport is built with. SetFeature() and GetFeature() then both copy the caller's
 * report to its declared length, make one ioctl on that copy and classify the outcome into
 * lastError_, which holds the result of the latest call.
 */
#include "platform/hidraw/HidrawTransport.h"

#include "platform/hidraw/ReportDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace torvik {

namespace {

// The ioctl number carries the length in _IOC_SIZEBITS (14) bits; a longer buffer cannot be
// described and would silently wrap.
constexpr std::size_t kMaxIoctlLength = _IOC_SIZEMASK;

// What the commands need of each report: a request and an answer up to the version's high byte,
// and a whole page.
constexpr std::size_t kMinimumCommandLength = CommandReport::Result + 2;
constexpr std::size_t kMinimumPageLength = UploadReportLayout::Size;

// Zero also stands for a report the descriptor does not declare and for an empty buffer, so both
// are refused here.
bool LengthFits(std::size_t length) {
    return length > 0 && length <= kMaxIoctlLength;
}

std::string DeclaredText(std::uint8_t id, std::size_t length, std::size_t needed) {
    char text[96];
    // Two 20-digit lengths make 68 characters, so 96 bytes hold any message.
    std::snprintf(text, sizeof text, "report 0x%02X: %zu bytes, %zu needed", id, length, needed);
    return text;
}

} // namespace

TransportError TransportErrorFromErrno(int error) {
    switch (error) {
    case EAGAIN:
    case EBUSY:
    case EINTR:
        return TransportError::NotReady;
    case ETIMEDOUT:
        return TransportError::TimedOut;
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
    // errno means something only after a negative result; after a success it may hold an older
    // error, so it is not looked at.
    if (result < 0) {
        return TransportErrorFromErrno(error);
    }
    // A send of 64 bytes that returns 40 is a WriteFault, and so is one that returns 0. A read of
    // 64 that returns 40 passes, and its caller must go by the count.
    if (direction == FeatureDirection::Set && static_cast<std::size_t>(result) < length) {
        return TransportError::WriteFault;
    }
    if (direction == FeatureDirection::Get && result == 0) {
        return TransportError::FunctionFailed;
    }
    return TransportError::None;
}

std::optional<FeatureLengths> MouseFeatureLengths(std::span<const std::uint8_t> descriptor,
                                                  std::string& reason) {
    const std::map<std::uint8_t, std::size_t> declared = FeatureReportLengths(descriptor);
    const auto lengthOf = [&declared](std::uint8_t id) {
        const auto found = declared.find(id);
        return found == declared.end() ? std::size_t{0} : found->second;
    };
    const FeatureLengths lengths{lengthOf(CommandReport::Id), lengthOf(UploadReportLayout::Id)};
    // Both reports are checked before returning, so that the reason can name both, joined by a
    // semicolon. On success reason is left untouched.
    std::vector<std::string> problems;
    if (lengths.command < kMinimumCommandLength || !LengthFits(lengths.command)) {
        problems.push_back(DeclaredText(CommandReport::Id, lengths.command, kMinimumCommandLength));
    }
    if (lengths.page < kMinimumPageLength || !LengthFits(lengths.page)) {
        problems.push_back(DeclaredText(UploadReportLayout::Id, lengths.page, kMinimumPageLength));
    }
    if (problems.empty()) {
        return lengths;
    }
    reason = problems.front();
    for (std::size_t i = 1; i < problems.size(); ++i) {
        reason += "; " + problems[i];
    }
    return std::nullopt;
}

HidrawTransport::HidrawTransport(int fd, std::string node, FeatureLengths lengths)
    : fd_(fd), node_(std::move(node)), lengths_(lengths) {}

HidrawTransport::~HidrawTransport() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::size_t HidrawTransport::DeclaredLength(std::span<const std::uint8_t> report) const {
    if (report.empty()) {
        return 0;
    }
    if (report[0] == CommandReport::Id) {
        return lengths_.command;
    }
    if (report[0] == UploadReportLayout::Id) {
        return lengths_.page;
    }
    return report.size();
}

// The returned span points into storage, so storage must outlive it. Working on a copy also leaves
// the caller's bytes unchanged.
std::span<std::uint8_t> HidrawTransport::AtDeclaredLength(std::span<const std::uint8_t> report,
                                                          std::vector<std::uint8_t>& storage) {
    const std::size_t length = DeclaredLength(report);
    if (!LengthFits(report.size()) || !LengthFits(length)) {
        lastError_ = TransportError::InvalidParameter;
        return {};
    }
    // A copy cut or padded to the declared length: what lies past it is zero in every request
    // the commands build.
    storage.assign(length, 0);
    // A 16-byte request for a report declared as 64 bytes is followed by 48 zeros; one of 80 bytes
    // loses its last 16.
    std::copy_n(report.begin(), std::min(length, report.size()), storage.begin());
    return storage;
}

bool HidrawTransport::SetFeature(std::span<const std::uint8_t> report) {
    std::vector<std::uint8_t> storage;
    const std::span<std::uint8_t> buffer = AtDeclaredLength(report, storage);
    if (buffer.empty()) {
        return false;
    }
    // Returns the number of bytes sent, report ID included.
    const int result = ::ioctl(fd_, HIDIOCSFEATURE(buffer.size()), buffer.data());
    // Compared with the length of the copy, not of the caller's report, as the copy is what was
    // sent.
    lastError_ = FeatureTransferError(FeatureDirection::Set, result, errno, buffer.size());
    return lastError_ == TransportError::None;
}

std::size_t HidrawTransport::GetFeature(std::span<std::uint8_t> report) {
    std::vector<std::uint8_t> storage;
    // The caller must have put the report ID in byte 0 of its buffer: it picks the declared length
    // here and the report in the ioctl.
    const std::span<std::uint8_t> buffer = AtDeclaredLength(report, storage);
    if (buffer.empty()) {
        return 0;
    }
    // Byte 0 selects the report; the answer comes back with the report ID in byte 0 and the
    // result counts it (Documentation/hid/hidraw.rst). The kernel copies only the bytes the
    // device sent.
    const int result = ::ioctl(fd_, HIDIOCGFEATURE(buffer.size()), buffer.data());
    lastError_ = FeatureTransferError(FeatureDirection::Get, result, errno, buffer.size());
    if (lastError_ != TransportError::None) {
        return 0;
    }
    // With a 64-byte answer and a 32-byte caller buffer, 32 bytes are copied and 32 is returned.
    // Bytes past the returned count keep what the caller had there.
    const std::size_t answered =
        std::min({static_cast<std::size_t>(result), buffer.size(), report.size()});
    std::copy_n(buffer.begin(), answered, report.begin());
    return answered;
}

} // namespace torvik
