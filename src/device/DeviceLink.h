#pragma once

#include "device/Clock.h"
#include "device/HidTransport.h"
#include "device/Reports.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace torvik {

// The one open configuration collection of the mouse, shared by the user-interface thread and
// the Apply worker, with the two primitives every command is built from.
//
// Each transfer holds the link's lock, so a close on one thread never pulls the transport from
// under a transfer on the other; the pauses between transfers are taken without it. The lock
// does not pair a request with its answer: callers keep two threads from running commands at
// the same time (the poll timer is held off during an Apply).
class DeviceLink {
public:
    DeviceLink(DeviceBackend& backend, Clock& clock);
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Asks the backend for the mouse; a transport kept from before is released first. True when
    // the link is open afterwards.
    bool OpenDevice();
    // Releases the transport. Harmless when closed; always true.
    bool CloseDevice();
    bool deviceOpen() const;

    // What the last OpenDevice found: Opened, NotFound or PermissionDenied (callers tell "no
    // permission" apart from "not found"), and the node it concerned (empty when none).
    OpenStatus LastOpenStatus() const;
    std::string LastOpenNode() const;
    // What to tell the user about the last OpenDevice that gave no transport (OpenFailureText).
    std::string LastOpenFailureText() const;

    // Sends a whole report (64 or 1041 bytes, byte 0 the report ID). A retryable error is
    // retried up to three more times, with the request restored and a 50 ms pause before each
    // retry. Fails at once when the link is closed.
    bool SendFeature(std::span<std::uint8_t> buffer);

    // Reads the 64-byte answer of report 0x60 into buffer, which holds the request (byte 0 the
    // report ID, the rest zero). Failed reads are retried as in SendFeature. A busy answer is
    // polled up to ten more times, pausing 0, 100, ..., 900 ms after each poll that is still
    // busy; a mouse still busy after the last poll counts as having answered.
    bool ReceiveFeature(std::span<std::uint8_t, CommandReport::Size> buffer);

    // Why the last transfer attempt failed; None when it succeeded.
    TransportError LastError() const;

    // The clock of every protocol pause, for the commands built on the link.
    Clock& GetClock() const { return clock_; }

private:
    enum class Direction : std::uint8_t { Set, Get };

    struct Attempt {
        bool ok = false;
        TransportError error = TransportError::None;
    };

    Attempt Transfer(Direction direction, std::span<std::uint8_t> buffer);
    bool RetryFailed(Direction direction, std::span<std::uint8_t> buffer,
                     std::span<const std::uint8_t> request, TransportError error);

    DeviceBackend& backend_;
    Clock& clock_;

    mutable std::mutex mutex_; // guards everything below
    std::unique_ptr<HidTransport> transport_;
    OpenStatus openStatus_ = OpenStatus::NotFound;
    std::string openNode_;
    std::string openReason_;
    TransportError lastError_ = TransportError::None;
};

} // namespace torvik
