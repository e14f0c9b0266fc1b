/*
 * Plays the device end of a request-and-answer protocol. A Set is carried out at once and leaves a
 * prepared answer in pending_, which a later Get fetches. Both kinds of transfer take the same
 * path: an optional delay, admission, a check of the report's shape, the work itself, the
 * countdown to a planned unplug, and finally the trace listener. One mutex guards the state, but
 * it is released during the delay and while the listener runs. Faults are counters that transfers
 * use up as they pass.
 */
#include "sim/VirtualMouse.h"

#include "device/DeviceCommands.h"

#include <algorithm>
#include <utility>

namespace torvik {

namespace {

// The mouse's answer to a request it cannot carry out: an unknown command, a slot or page out of
// range.
constexpr std::uint8_t kStatusRejected = 2;

// Requires the exact size for each report ID, which is what lets RunCommand and StorePage index
// the report without checks of their own.
bool IsWellFormedSet(std::span<const std::uint8_t> report) {
    if (report.empty()) {
        return false;
    }
    switch (report[0]) {
    case CommandReport::Id:
        return report.size() == CommandReport::Size;
    case UploadReportLayout::Id:
        return report.size() == UploadReportLayout::Size;
    default:
        return false;
    }
}

bool IsWellFormedGet(std::span<const std::uint8_t> report) {
    return report.size() == CommandReport::Size && report[0] == CommandReport::Id;
}

// What the trace shows of a request; fields the report is too short for stay zero.
TraceRecord DescribeSet(std::span<const std::uint8_t> report) {
    // Malformed reports are traced as well, so a read past the end yields 0 instead of touching
    // memory outside the span.
    const auto byte = [&](std::size_t offset) -> std::uint8_t {
        return offset < report.size() ? report[offset] : 0;
    };
    TraceRecord record;
    record.direction = TraceRecord::Direction::Set;
    record.reportId = byte(0);
    record.command = byte(CommandReport::Command);
    record.slot = byte(CommandReport::Argument);
    if (record.reportId == UploadReportLayout::Id) {
        record.page = byte(UploadReportLayout::Page);
    } else {
        record.subCommand = byte(CommandReport::SubCommand);
    }
    return record;
}

} // namespace

// The reference binds to the mouse's own clock member, which is declared before it and therefore
// already constructed.
VirtualMouse::VirtualMouse(std::uint16_t firmwareVersion)
    : clock_(systemClock_), firmwareVersion_(firmwareVersion) {}

VirtualMouse::VirtualMouse(Clock& clock, std::uint16_t firmwareVersion)
    : clock_(clock), firmwareVersion_(firmwareVersion) {}

// Success means only that the transfer went through: a request the mouse rejects still returns
// true, and the rejection shows in the status of the next fetched answer.
bool VirtualMouse::SetFeature(std::span<const std::uint8_t> report, TransportError& error) {
    WaitIfLate();
    const TraceRecord record = DescribeSet(report);
    {
        std::lock_guard lock(mutex_);
        error = Admit();
        // Tested after admission, so a malformed report can use up an injected failure, but it
        // never counts towards a planned unplug.
        if (error == TransportError::None && !IsWellFormedSet(report)) {
            error = TransportError::InvalidParameter;
        }
        if (error == TransportError::None) {
            Prepare(report, record);
            Completed();
        }
    }
    TraceRecord traced = record;
    traced.error = error;
    // Notify takes the mutex itself, so it has to run after the scope above has released it.
    Notify(traced);
    return error == TransportError::None;
}

bool VirtualMouse::GetFeature(std::span<std::uint8_t> report, TransportError& error) {
    WaitIfLate();
    TraceRecord record;
    {
        std::lock_guard lock(mutex_);
        // Copied before Answer can clear pending_, so the trace names the request being answered,
        // also for busy and failed Gets. With nothing pending the command stays 0.
        if (pending_) {
            record = pending_->request;
        }
        record.direction = TraceRecord::Direction::Get;
        record.reportId = report.empty() ? 0 : report[0];
        error = Admit();
        if (error == TransportError::None && !IsWellFormedGet(report)) {
            error = TransportError::InvalidParameter;
        }
        if (error == TransportError::None) {
            Answer(report);
            record.status = report[CommandReport::Status];
            Completed();
        }
    }
    record.error = error;
    Notify(record);
    return error == TransportError::None;
}

void VirtualMouse::WaitIfLate() {
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard lock(mutex_);
        if (lateTransfers_ == 0) {
            return;
        }
        // A positive count runs down to 0, which ends the delays; a negative one is never changed
        // and so delays every transfer.
        if (lateTransfers_ > 0) {
            --lateTransfers_;
        }
        delay = lateDelay_;
    }
    clock_.Sleep(delay);
}

// Whether a transfer reaches the firmware at all: an unplugged mouse or an injected fault stops
// it before it has any effect.
TransportError VirtualMouse::Admit() {
    // Comes before the injected failures, so transfers to an unplugged mouse don't use those up.
    if (!plugged_) {
        return TransportError::NoDevice;
    }
    if (failedTransfers_ > 0) {
        --failedTransfers_;
        return failure_;
    }
    return TransportError::None;
}

void VirtualMouse::Completed() {
    // Zero means no unplug is planned and must not be decremented. After UnplugAfter(2) the first
    // completed transfer leaves 1; the second still succeeds, then unplugs the mouse.
    if (transfersBeforeUnplug_ > 0 && --transfersBeforeUnplug_ == 0) {
        plugged_ = false;
    }
}

// A new request replaces an answer that was never fetched. Rejected requests prepare one too,
// carrying the rejected status. The caller holds the mutex.
void VirtualMouse::Prepare(std::span<const std::uint8_t> report, TraceRecord request) {
    Pending pending;
    pending.request = request;
    pending.answer[0] = CommandReport::Id;
    pending.answer[CommandReport::Status] = report[0] == UploadReportLayout::Id
                                                ? StorePage(report)
                                                : RunCommand(report, pending.answer);
    pending_ = pending;
}

// Returns the status byte and writes any result into the answer, whose other bytes stay zero.
std::uint8_t VirtualMouse::RunCommand(std::span<const std::uint8_t> report, CommandAnswer& answer) {
    constexpr std::size_t kResult = CommandReport::Result;
    switch (report[CommandReport::Command]) {
    case CommandCode::DeviceInfo:
        // Low byte first: 393 is 0x0189, so the result bytes are 0x89 and 0x01.
        answer[kResult] = static_cast<std::uint8_t>(firmwareVersion_);
        answer[kResult + 1] = static_cast<std::uint8_t>(firmwareVersion_ >> 8);
        return CommandReport::StatusDone;
    case CommandCode::ActiveProfile:
        answer[kResult] = memory_.activeSlot;
        return CommandReport::StatusDone;
    case CommandCode::SelectProfile: {
        const std::uint8_t slot = report[CommandReport::Argument];
        if (slot >= memory_.images.size()) {
            return kStatusRejected;
        }
        memory_.activeSlot = slot;
        return CommandReport::StatusDone;
    }
    case CommandCode::SurfaceAnalysis:
        switch (report[CommandReport::SubCommand]) {
        case CommandCode::SurfaceAnalysisStart:
            // Start takes a snapshot, so a quality set afterwards shows only after the next start.
            // Reading before any start gives 0.
            measuredQuality_ = surfaceQuality_;
            return CommandReport::StatusDone;
        case CommandCode::SurfaceAnalysisRead:
            answer[kResult] = measuredQuality_;
            return CommandReport::StatusDone;
        default:
            return kStatusRejected;
        }
    default:
        return kStatusRejected;
    }
}

std::uint8_t VirtualMouse::StorePage(std::span<const std::uint8_t> report) {
    using namespace UploadReportLayout;
    const std::uint8_t slot = report[Slot];
    const std::uint8_t page = report[Page];
    // Everything is checked before the copy, so a rejected page leaves the stored images
    // unchanged.
    if (report[Command] != CommandValue || slot >= memory_.images.size() || page >= PageCount) {
        return kStatusRejected;
    }
    const auto data = report.subspan(Data, PageSize);
    // Pages lie back to back in the image, page 1 starting PageSize bytes in. Each is stored as it
    // arrives, in any order.
    std::ranges::copy(data, memory_.images[slot].begin() + page * PageSize);
    return CommandReport::StatusDone;
}

// The prepared answer stays pending through busy answers, so the host's polls still get it.
void VirtualMouse::Answer(std::span<std::uint8_t> report) {
    std::ranges::fill(report, 0);
    report[0] = CommandReport::Id;
    // Nothing to fetch counts as done with an all-zero result, and leaves the busy count alone.
    if (!pending_) {
        report[CommandReport::Status] = CommandReport::StatusDone;
        return;
    }
    if (busyAnswers_ > 0) {
        --busyAnswers_;
        report[CommandReport::Status] = CommandReport::StatusBusy;
        return;
    }
    std::ranges::copy(pending_->answer, report.begin());
    // An answer can be fetched once; the next Get without a new request takes the empty path
    // above.
    pending_.reset();
}

// Calls a copy of the listener with the mutex released, so the listener may call back into the
// mouse or replace itself without a deadlock.
void VirtualMouse::Notify(TraceRecord record) {
    std::function<void(const TraceRecord&)> listener;
    {
        std::lock_guard lock(mutex_);
        listener = listener_;
    }
    if (listener) {
        listener(record);
    }
}

void VirtualMouse::AnswerBusy(int answers) {
    std::lock_guard lock(mutex_);
    // Replaces what was left of an earlier count; a negative number counts as 0.
    busyAnswers_ = std::max(answers, 0);
}

void VirtualMouse::FailTransfers(int transfers, TransportError error) {
    std::lock_guard lock(mutex_);
    failedTransfers_ = std::max(transfers, 0);
    failure_ = error;
}

void VirtualMouse::UnplugAfter(int transfers) {
    std::lock_guard lock(mutex_);
    // Zero or less unplugs at once, without waiting for a transfer, and drops any earlier plan.
    if (transfers <= 0) {
        plugged_ = false;
        transfersBeforeUnplug_ = 0;
    } else {
        transfersBeforeUnplug_ = transfers;
    }
}

void VirtualMouse::AnswerLate(std::chrono::milliseconds delay, int transfers) {
    std::lock_guard lock(mutex_);
    lateDelay_ = delay;
    lateTransfers_ = transfers;
}

// A replugged mouse starts its protocol afresh; what it stores survives.
void VirtualMouse::Plug() {
    // Busy, failure and delay settings are not reset here, so what remains of them applies after
    // the replug.
    std::lock_guard lock(mutex_);
    plugged_ = true;
    pending_.reset();
}

void VirtualMouse::Unplug() {
    std::lock_guard lock(mutex_);
    plugged_ = false;
    // Drops a planned unplug, which would otherwise strike after the next Plug.
    transfersBeforeUnplug_ = 0;
}

bool VirtualMouse::Plugged() const {
    std::lock_guard lock(mutex_);
    return plugged_;
}

// Works whether or not the mouse is plugged in, and leaves a pending answer as it was prepared.
void VirtualMouse::PressProfileButton() {
    std::lock_guard lock(mutex_);
    memory_.activeSlot = static_cast<std::uint8_t>((memory_.activeSlot + 1) % kSlotCount);
}

void VirtualMouse::SetSurfaceQuality(std::uint8_t quality) {
    std::lock_guard lock(mutex_);
    surfaceQuality_ = quality;
}

void VirtualMouse::SetFirmwareVersion(std::uint16_t version) {
    std::lock_guard lock(mutex_);
    firmwareVersion_ = version;
}

std::uint16_t VirtualMouse::FirmwareVersion() const {
    std::lock_guard lock(mutex_);
    return firmwareVersion_;
}

// Returns a copy made under the lock, so the images and the active slot belong to the same moment.
VirtualMouse::Memory VirtualMouse::GetMemory() const {
    std::lock_guard lock(mutex_);
    return memory_;
}

void VirtualMouse::SetMemory(const Memory& memory) {
    std::lock_guard lock(mutex_);
    memory_ = memory;
}

// A transfer that has already copied the old listener may still call it after this returns, so
// whatever that listener uses must live on until such transfers finish.
void VirtualMouse::SetTraceListener(std::function<void(const TraceRecord&)> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

} // namespace torvik
