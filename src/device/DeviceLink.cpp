#include "device/DeviceLink.h"

#include "device/DeviceTiming.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>
#include <vector>

namespace torvik {

DeviceLink::DeviceLink(DeviceBackend& backend, Clock& clock) : backend_(backend), clock_(clock) {}

bool DeviceLink::OpenDevice() {
    std::lock_guard lock(mutex_);
    DropTransport();
    OpenResult result = backend_.Open();
    openStatus_ = result.status;
    openNode_ = std::move(result.node);
    openReason_ = std::move(result.reason);
    if (result.status == OpenStatus::Opened) {
        transport_ = std::move(result.transport);
        ++transportGeneration_;
    }
    return transport_ != nullptr;
}

bool DeviceLink::CloseDevice() {
    std::lock_guard lock(mutex_);
    DropTransport();
    return true;
}

void DeviceLink::DropTransport() {
    // Closing the node also ends its claim on the mouse.
    transport_.reset();
    ++transportGeneration_;
}

DeviceLink::ExchangeUnit::ExchangeUnit(DeviceLink& link)
    : link_(link), threads_(link.exchangeMutex_) {
    using namespace std::chrono;
    // Each wait has its own bound: an exchange takes 1.5 s at most, an analysis ten seconds.
    milliseconds exchangeWaited{0};
    milliseconds analysisWaited{0};
    for (;;) {
        {
            std::lock_guard lock(link_.mutex_);
            link_.measuredElsewhere_ = false;
            if (!link_.transport_) {
                // Nothing to claim: the command's transfers fail on the closed link.
                held_ = true;
                return;
            }
            bool measuring = false;
            if (link_.transport_->TryLockExchange()) {
                // Another program starts an analysis only under the exchange claim: once it is
                // held and none runs, none starts before this unit ends.
                measuring = link_.transport_->AnalysisElsewhere();
                if (!measuring) {
                    held_ = true;
                    lockedTransport_ = link_.transportGeneration_;
                    return;
                }
                link_.transport_->UnlockExchange();
            }
            milliseconds& waited = measuring ? analysisWaited : exchangeWaited;
            if (waited >=
                (measuring ? DeviceTiming::kAnalysisLockWait : DeviceTiming::kExchangeLockWait)) {
                link_.lastError_ = TransportError::NotReady;
                link_.measuredElsewhere_ = measuring;
                return;
            }
            waited += DeviceTiming::kExchangeLockPoll;
        }
        link_.clock_.Sleep(DeviceTiming::kExchangeLockPoll);
    }
}

DeviceLink::ExchangeUnit::~ExchangeUnit() {
    std::lock_guard lock(link_.mutex_);
    if (lockedTransport_ != 0 && link_.transport_ &&
        link_.transportGeneration_ == lockedTransport_) {
        link_.transport_->UnlockExchange();
    }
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

bool DeviceLink::MeasuredElsewhere() const {
    std::lock_guard lock(mutex_);
    return measuredElsewhere_;
}

void DeviceLink::ClaimAnalysis() {
    std::lock_guard lock(mutex_);
    if (transport_) {
        transport_->ClaimAnalysis();
    }
}

void DeviceLink::EndAnalysis() {
    std::lock_guard lock(mutex_);
    if (transport_) {
        transport_->ReleaseAnalysis();
    }
}

DeviceLink::Attempt DeviceLink::Transfer(Direction direction, std::span<std::uint8_t> buffer) {
    std::lock_guard lock(mutex_);
    Attempt attempt;
    if (!transport_) {
        attempt.error = TransportError::NoDevice;
    } else if (direction == Direction::Set) {
        attempt.ok = transport_->SetFeature(buffer) ? 1 : 0;
        attempt.error = attempt.ok ? TransportError::None : transport_->LastError();
    } else {
        attempt.ok = transport_->GetFeature(buffer);
        attempt.error = attempt.ok ? TransportError::None : transport_->LastError();
        if (attempt.ok > 0 && attempt.ok <= CommandReport::Status) {
            // Without its status byte an answer says nothing.
            attempt.ok = 0;
            attempt.error = TransportError::FunctionFailed;
        }
    }
    if (attempt.error == TransportError::NoDevice && transport_) {
        // The node of an unplugged mouse never works again, also after a replug.
        DropTransport();
    }
    lastError_ = attempt.error;
    return attempt;
}

// The mouse gets a pause before every retry, so a transfer that failed twice and then went
// through took two pauses, and one that never went through returns without a useless last one.
// A retry that fails in a way not worth retrying (the mouse went away, access was withdrawn)
// ends the retries.
std::size_t DeviceLink::RetryFailed(Direction direction, std::span<std::uint8_t> buffer,
                                    std::span<const std::uint8_t> request, TransportError error) {
    for (int retry = 0; retry < DeviceTiming::kRetries && IsRetried(error); ++retry) {
        clock_.Sleep(DeviceTiming::kRetryPause);
        std::ranges::copy(request, buffer.begin());
        const Attempt attempt = Transfer(direction, buffer);
        if (attempt.ok) {
            return attempt.ok;
        }
        error = attempt.error;
    }
    return 0;
}

bool DeviceLink::SendFeature(std::span<std::uint8_t> buffer) {
    const std::vector<std::uint8_t> request(buffer.begin(), buffer.end());
    const Attempt first = Transfer(Direction::Set, buffer);
    return first.ok || RetryFailed(Direction::Set, buffer, request, first.error);
}

std::size_t DeviceLink::ReceiveFeature(std::span<std::uint8_t, CommandReport::Size> buffer) {
    std::array<std::uint8_t, CommandReport::Size> request;
    std::ranges::copy(buffer, request.begin());

    const Attempt first = Transfer(Direction::Get, buffer);
    if (!first.ok) {
        // An answer that needed a retry is taken as it is, busy or not.
        return RetryFailed(Direction::Get, buffer, request, first.error);
    }
    if (buffer[CommandReport::Status] != CommandReport::StatusBusy) {
        return first.ok;
    }

    // Polls that fail or answer another status are not retried and cost no pause; only a mouse
    // that says it is still busy is given more time, a little more each poll.
    std::size_t answered = first.ok;
    for (int poll = 0; poll < DeviceTiming::kBusyPolls; ++poll) {
        std::ranges::copy(request, buffer.begin());
        const Attempt attempt = Transfer(Direction::Get, buffer);
        answered = attempt.ok;
        if (!answered) {
            if (!IsRetried(attempt.error) && attempt.error != TransportError::None) {
                // A mouse that went away or stopped answering will not become ready.
                return 0;
            }
            continue;
        }
        const std::uint8_t status = buffer[CommandReport::Status];
        if (status == CommandReport::StatusDone) {
            return answered;
        }
        if (status == CommandReport::StatusBusy) {
            clock_.Sleep(poll * DeviceTiming::kBusyPollStep);
        }
    }
    return answered;
}

} // namespace torvik
