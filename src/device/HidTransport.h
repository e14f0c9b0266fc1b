#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace torvik {

// Why a feature-report transfer failed. The first five are worth a retry (the mouse was not
// ready, a bus error, a rejected request); the rest are final. TimedOut is a mouse that gave no
// answer at all within the bus's control timeout: asking again would only freeze its caller for
// as long once more.
enum class TransportError : std::uint8_t {
    None,
    NotReady,
    Crc,
    WriteFault,
    InvalidParameter,
    FunctionFailed,
    AccessDenied,
    NoDevice,
    TimedOut,
    Other,
};

bool IsRetried(TransportError error);
// "none", "not-ready", "crc", "write-fault", "invalid-parameter", "function-failed",
// "access-denied", "no-device", "timed-out", "other": names for options, traces and messages.
const char* TransportErrorName(TransportError error);
// The error of a name above; false for an unknown name.
bool ParseTransportError(const std::string& name, TransportError& error);

// One open configuration collection of the mouse.
//
// Buffers are whole reports: byte 0 is the report ID and the length counts it (64 for command
// report 0x60, 1041 for configuration report 0x61). Each call blocks until the transfer is done
// or has failed; on failure LastError() says why.
class HidTransport {
public:
    virtual ~HidTransport() = default;

    // Sends a feature report.
    virtual bool SetFeature(std::span<const std::uint8_t> report) = 0;
    // Reads a feature report: on entry byte 0 holds the report ID and the rest zeros. Returns how
    // many bytes the mouse sent, report ID included, and 0 on failure. A mouse may answer with
    // fewer bytes than the buffer holds (the kernel hands over what the device sent); the bytes
    // after its answer are left as they were.
    virtual std::size_t GetFeature(std::span<std::uint8_t> report) = 0;
    virtual TransportError LastError() const = 0;

    // The mouse keeps one pending answer, so a request and its answer must not interleave with
    // another program's. Takes the machine-wide claim on this mouse for one exchange; false when
    // another process holds it now. Never blocks.
    virtual bool TryLockExchange() { return true; }
    virtual void UnlockExchange() {}

    // From the start of a surface analysis to the read of its result the mouse measures, and a
    // request of another program in between spoils the measurement. The machine-wide claim on
    // the analysis: taken under the exchange claim once no other program's analysis runs, given
    // up after the read or when the analysis is abandoned, and with the transport. Never block.
    virtual void ClaimAnalysis() {}
    virtual void ReleaseAnalysis() {}
    // Whether another program's analysis runs now.
    virtual bool AnalysisElsewhere() const { return false; }
};

// Why a search for the mouse gave no transport.
enum class OpenStatus : std::uint8_t {
    Opened,
    NotFound,         // no configuration collection of the mouse is present
    PermissionDenied, // it is present, but its node cannot be opened by this user
    Unsupported,      // it opened, but declares feature reports this program cannot talk with
};

struct OpenResult {
    std::unique_ptr<HidTransport> transport; // set when status is Opened
    OpenStatus status = OpenStatus::NotFound;
    std::string node;   // the node that was found (opened or refused), for messages
    std::string reason; // Unsupported: what the mouse declares that does not fit
};

// What to tell the user when an open gave no transport: "TORVIK mouse not found", or for a node
// that was refused or does not fit, what is wrong and what to do about it. One sentence or two,
// no line breaks, no final full stop.
std::string OpenFailureText(OpenStatus status, const std::string& node, const std::string& reason);

// Finds and opens the mouse's configuration collection: hidraw, the simulator, or the
// in-process virtual mouse.
class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    virtual OpenResult Open() = 0;
};

} // namespace torvik
