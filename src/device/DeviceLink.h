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

// The one open configuration collection of the mouse, shared by the threads that talk to it,
// with the two primitives every command is built from.
//
// Each transfer holds the link's lock, so a close on one thread never pulls the transport from
// under a transfer on another; the pauses between transfers are taken without it. A command
// holds an ExchangeUnit from its request to its answer, which keeps other threads and other
// programs from sending to the mouse in between.
//
// A transfer that finds the mouse gone (NoDevice) drops the transport: the link is closed, as
// after an unplug, and the next command's caller opens the mouse again.
class DeviceLink {
public:
    DeviceLink(DeviceBackend& backend, Clock& clock);
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Asks the backend for the mouse; a transport kept from before is released first. True when
    // the link is open afterwards.
    bool OpenDevice();
    // Keeps an open link, else opens it: true when the link is open afterwards.
    bool EnsureOpen() { return deviceOpen() || OpenDevice(); }
    // Releases the transport. Harmless when closed; always true.
    bool CloseDevice();
    bool deviceOpen() const;

    // What the last OpenDevice found: Opened, NotFound, PermissionDenied or Unsupported (callers
    // tell "no permission" and "cannot talk with it" apart from "not found"), and the node it
    // concerned (empty when none).
    OpenStatus LastOpenStatus() const;
    std::string LastOpenNode() const;
    // What to tell the user about the last OpenDevice that gave no transport (OpenFailureText).
    std::string LastOpenFailureText() const;

    // Sends a whole report (64 or 1041 bytes, byte 0 the report ID). A retryable error is
    // retried up to three more times, with the request restored and a 50 ms pause before each
    // retry. Fails at once when the link is closed.
    bool SendFeature(std::span<std::uint8_t> buffer);

    // Reads the answer of report 0x60 into buffer, which holds the request (byte 0 the report
    // ID, the rest zero). Returns how many bytes the mouse answered (0 when the read failed);
    // bytes it did not send stay zero. An answer too short to carry the status byte counts as a
    // failed read. Failed reads are retried as in SendFeature. A busy answer is polled up to ten
    // more times, pausing 0, 100, ..., 900 ms after each poll that is still busy; a mouse still
    // busy after the last poll counts as having answered.
    std::size_t ReceiveFeature(std::span<std::uint8_t, CommandReport::Size> buffer);

    // One request and its answer as a unit: while it is held no other thread of this process
    // and no other program on the machine sends to the mouse, which keeps only one pending
    // answer, and no other program's surface analysis runs. A unit that another program keeps
    // longer than kExchangeLockWait, or whose analysis runs longer than kAnalysisLockWait, is
    // not taken (Held() false, LastError() NotReady, MeasuredElsewhere() for the analysis) and
    // the command fails instead of waiting on.
    class ExchangeUnit {
    public:
        explicit ExchangeUnit(DeviceLink& link);
        ~ExchangeUnit();
        ExchangeUnit(const ExchangeUnit&) = delete;
        ExchangeUnit& operator=(const ExchangeUnit&) = delete;
        bool Held() const { return held_; }

    private:
        DeviceLink& link_;
        std::unique_lock<std::mutex> threads_;
        bool held_ = false;
        std::uint64_t lockedTransport_ = 0; // the transport generation that holds the claim
    };

    // Why the last transfer attempt failed; None when it succeeded.
    TransportError LastError() const;
    // The last ExchangeUnit was not taken because another program's surface analysis outlasted
    // the wait: the mouse is measuring its surface.
    bool MeasuredElsewhere() const;

    // This program's surface analysis, from the start to the read of its result: while it runs
    // every other program's commands wait (see ExchangeUnit). Taken within the start's
    // ExchangeUnit, so no other program starts one meanwhile; given up after the read, when the
    // analysis is abandoned, and with the link's transport, as by a program that dies.
    void ClaimAnalysis();
    void EndAnalysis();

    // The clock of every protocol pause, for the commands built on the link.
    Clock& GetClock() const { return clock_; }

private:
    enum class Direction : std::uint8_t { Set, Get };

    struct Attempt {
        std::size_t ok = 0; // bytes answered by a Get, 1 for a Set that went through
        TransportError error = TransportError::None;
    };

    // One attempt; a Get's ok counts the bytes answered.
    Attempt Transfer(Direction direction, std::span<std::uint8_t> buffer);
    std::size_t RetryFailed(Direction direction, std::span<std::uint8_t> buffer,
                            std::span<const std::uint8_t> request, TransportError error);
    void DropTransport();

    DeviceBackend& backend_;
    Clock& clock_;

    std::mutex exchangeMutex_; // held by an ExchangeUnit
    mutable std::mutex mutex_; // guards everything below
    std::unique_ptr<HidTransport> transport_;
    std::uint64_t transportGeneration_ = 0; // counts the transports opened
    OpenStatus openStatus_ = OpenStatus::NotFound;
    std::string openNode_;
    std::string openReason_;
    TransportError lastError_ = TransportError::None;
    bool measuredElsewhere_ = false;
};

} // namespace torvik
