#include "device/DeviceLink.h"

#include "device/DeviceTiming.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace torvik {

DeviceLink::DeviceLink(DeviceBackend& backend, Clock& clock) : backend_(backend), clock_(clock) {}

bool DeviceLink::OpenDevice() {
    std::lock_guard lock(mutex_);
    transport_.reset();
    OpenResult result = backend_.Open();
    openStatus_ = result.status;
    openNode_ = std::move(result.node);
    openReason_ = std::move(result.reason);
    if (result.status == OpenStatus::Opened) {
        transport_ = std::move(result.transport);
    }
    return transport_ != nullptr;
}

bool DeviceLink::CloseDevice() {
    std::lock_guard lock(mutex_);
    transport_.reset();
    return true;
}

bool DeviceLink::deviceOpen() const {
    std::lock_guard lock(mutex_);
    return transport_ != nullptr;
}

OpenStatus DeviceLink::LastOpenStatus() const {
    std::lock_guard lock(mutex_);
    return openStatus_;
}

std::string DeviceLink::LastOpenNode() const {
    std::lock_guard lock(mutex_);
    return openNode_;
}

std::string DeviceLink::LastOpenFailureText() const {
    std::lock_guard lock(mutex_);
    return OpenFailureText(openStatus_, openNode_, openReason_);
}

TransportError DeviceLink::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

DeviceLink::Attempt DeviceLink::Transfer(Direction direction, std::span<std::uint8_t> buffer) {
    std::lock_guard lock(mutex_);
    Attempt attempt;
    if (!transport_) {
        attempt.error = TransportError::NoDevice;
    } else {
        attempt.ok = direction == Direction::Set ? transport_->SetFeature(buffer)
                                                 : transport_->GetFeature(buffer);
        attempt.error = attempt.ok ? TransportError::None : transport_->LastError();
    }
    lastError_ = attempt.error;
    return attempt;
}

// The mouse gets a pause before every retry, so a transfer that failed twice and then went
// through took two pauses, and one that never went through returns without a useless last one.
bool DeviceLink::RetryFailed(Direction direction, std::span<std::uint8_t> buffer,
                             std::span<const std::uint8_t> request, TransportError error) {
    if (!IsRetried(error)) {
        return false;
    }
    for (int retry = 0; retry < DeviceTiming::kRetries; ++retry) {
        clock_.Sleep(DeviceTiming::kRetryPause);
        std::ranges::copy(request, buffer.begin());
        if (Transfer(direction, buffer).ok) {
            return true;
        }
    }
    return false;
}

bool DeviceLink::SendFeature(std::span<std::uint8_t> buffer) {
    const std::vector<std::uint8_t> request(buffer.begin(), buffer.end());
    const Attempt first = Transfer(Direction::Set, buffer);
    return first.ok || RetryFailed(Direction::Set, buffer, request, first.error);
}

bool DeviceLink::ReceiveFeature(std::span<std::uint8_t, CommandReport::Size> buffer) {
    std::array<std::uint8_t, CommandReport::Size> request;
    std::ranges::copy(buffer, request.begin());

    const Attempt first = Transfer(Direction::Get, buffer);
    if (!first.ok) {
        // An answer that needed a retry is taken as it is, busy or not.
        return RetryFailed(Direction::Get, buffer, request, first.error);
    }
    if (buffer[CommandReport::Status] != CommandReport::StatusBusy) {
        return true;
    }

    // Polls that fail or answer another status are not retried and cost no pause; only a mouse
    // that says it is still busy is given more time, a little more each poll.
    bool answered = true;
    for (int poll = 0; poll < DeviceTiming::kBusyPolls; ++poll) {
        std::ranges::copy(request, buffer.begin());
        answered = Transfer(Direction::Get, buffer).ok;
        if (!answered) {
            continue;
        }
        const std::uint8_t status = buffer[CommandReport::Status];
        if (status == CommandReport::StatusDone) {
            return true;
        }
        if (status == CommandReport::StatusBusy) {
            clock_.Sleep(poll * DeviceTiming::kBusyPollStep);
        }
    }
    return answered;
}

} // namespace torvik
