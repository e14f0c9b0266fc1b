#pragma once

#include "device/Clock.h"
#include "device/ConfigImage.h"
#include "device/HidTransport.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace torvik {

// What the mouse saw or answered in one transfer, for traces.
struct TraceRecord {
    enum class Direction : std::uint8_t { Set, Get };
    Direction direction = Direction::Set;
    std::uint8_t reportId = 0;
    std::uint8_t command = 0;    // byte 1 of a request; of a Get, the command being answered
    std::uint8_t subCommand = 0; // byte 2 of a command request
    std::uint8_t slot = 0;       // select argument or page slot
    std::uint8_t page = 0;       // 0x61 pages only
    std::uint8_t status = 0;     // status byte of an answer (Get only)
    TransportError error = TransportError::None; // a failed transfer
};

// The mouse's firmware side of the configuration protocol: command report 0x60 and
// configuration pages 0x61, five stored 2048-byte images and the active slot, plus the faults
// a real mouse shows (busy answers, failed transfers, late answers, unplugging). Thread-safe.
class VirtualMouse {
public:
    static constexpr std::uint16_t kDefaultFirmwareVersion = 393;
    // For AnswerLate: every transfer from now on, until the next AnswerLate.
    static constexpr int kEveryTransfer = -1;

    struct Memory {
        std::array<ConfigImage, 5> images{};
        std::uint8_t activeSlot = 0;
        bool operator==(const Memory&) const = default;
    };

    explicit VirtualMouse(std::uint16_t firmwareVersion = kDefaultFirmwareVersion);
    // Late answers wait on this clock, which must outlive the mouse.
    explicit VirtualMouse(Clock& clock, std::uint16_t firmwareVersion = kDefaultFirmwareVersion);

    // One transfer as the host makes it (byte 0 the report ID, the length counting it). False,
    // with the error, when a fault is injected, the mouse is unplugged or the report is malformed.
    bool SetFeature(std::span<const std::uint8_t> report, TransportError& error);
    bool GetFeature(std::span<std::uint8_t> report, TransportError& error);

    // Faults, each for the next transfers.
    void AnswerBusy(int answers); // status 4 in that many answers
    void FailTransfers(int transfers, TransportError error);
    void UnplugAfter(int transfers); // unplugs once that many more went through
    // Each of the next transfers (Set or Get, failed ones too) waits this long before the mouse
    // carries it out. A count of 0 clears it, a negative one (kEveryTransfer) makes every
    // transfer late until the next call. The wait holds no lock: the mouse takes control
    // commands meanwhile, and what they change is what the late transfer finds.
    void AnswerLate(std::chrono::milliseconds delay, int transfers);

    void Plug();
    void Unplug();
    bool Plugged() const;

    // The mouse's own profile button: the next slot becomes active (4 wraps to 0).
    void PressProfileButton();
    // The quality number the next surface analysis measures.
    void SetSurfaceQuality(std::uint8_t quality);
    void SetFirmwareVersion(std::uint16_t version);
    std::uint16_t FirmwareVersion() const;

    Memory GetMemory() const;
    void SetMemory(const Memory& memory);

    // Called after every transfer, on the calling thread, with the mouse's lock released.
    void SetTraceListener(std::function<void(const TraceRecord&)> listener);

private:
    using CommandAnswer = std::array<std::uint8_t, CommandReport::Size>;

    // The answer a request prepared, waiting for the Get that fetches it.
    struct Pending {
        CommandAnswer answer{};
        TraceRecord request; // what it answers, for the trace of that Get
    };

    void WaitIfLate();
    TransportError Admit();
    void Completed();
    void Prepare(std::span<const std::uint8_t> report, TraceRecord request);
    std::uint8_t RunCommand(std::span<const std::uint8_t> report, CommandAnswer& answer);
    std::uint8_t StorePage(std::span<const std::uint8_t> report);
    void Answer(std::span<std::uint8_t> report);
    void Notify(TraceRecord record);

    SystemClock systemClock_;
    Clock& clock_;

    mutable std::mutex mutex_; // guards everything below
    std::uint16_t firmwareVersion_;
    Memory memory_;
    std::uint8_t surfaceQuality_ = 0;  // what the next analysis measures
    std::uint8_t measuredQuality_ = 0; // what the last analysis measured
    std::optional<Pending> pending_;
    bool plugged_ = true;
    int busyAnswers_ = 0;
    int failedTransfers_ = 0;
    TransportError failure_ = TransportError::None;
    int transfersBeforeUnplug_ = 0; // 0: no unplug planned
    std::chrono::milliseconds lateDelay_{0};
    int lateTransfers_ = 0; // negative: every transfer
    std::function<void(const TraceRecord&)> listener_;
};

} // namespace torvik
