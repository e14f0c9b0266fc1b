/*
 * Turns transport errors and open results into retry decisions and text. One table pairs errors
 * with names and serves both directions, so a name printed from it parses back to the same error.
 * DeviceLink asks here before each retry and takes its text for a failed open from here.
 */
#include "device/HidTransport.h"

#include <array>
#include <utility>

namespace torvik {

namespace {

// The size must match the list: a missing entry would leave a null name for ParseTransportError to
// compare.
constexpr std::array<std::pair<TransportError, const char*>, 10> kNames = {{
    {TransportError::None, "none"},
    {TransportError::NotReady, "not-ready"},
    {TransportError::Crc, "crc"},
    {TransportError::WriteFault, "write-fault"},
    {TransportError::InvalidParameter, "invalid-parameter"},
    {TransportError::FunctionFailed, "function-failed"},
    {TransportError::AccessDenied, "access-denied"},
    {TransportError::NoDevice, "no-device"},
    {TransportError::TimedOut, "timed-out"},
    {TransportError::Other, "other"},
}};

} // namespace

// None is not retried, yet the busy polls of ReceiveFeature go on after it, so they test for it
// separately.
bool IsRetried(TransportError error) {
    switch (error) {
    case TransportError::NotReady:
    case TransportError::Crc:
    case TransportError::WriteFault:
    case TransportError::InvalidParameter:
    case TransportError::FunctionFailed:
        return true;
    case TransportError::None:
    case TransportError::AccessDenied:
    case TransportError::NoDevice:
    case TransportError::TimedOut:
    case TransportError::Other:
        return false;
    }
    return false;
}

const char* TransportErrorName(TransportError error) {
    for (const auto& [kind, name] : kNames) {
        if (kind == error) {
            return name;
        }
    }
    return "other";
}

// The match is exact and case-sensitive; on an unknown name, error keeps its old value.
bool ParseTransportError(const std::string& name, TransportError& error) {
    for (const auto& [kind, kindName] : kNames) {
        if (name == kindName) {
            error = kind;
            return true;
        }
    }
    return false;
}

std::string OpenFailureText(OpenStatus status, const std::string& node, const std::string& reason) {
    switch (status) {
    case OpenStatus::PermissionDenied:
        return "No permission to open the TORVIK mouse at " + node +
               ": install the udev rule 60-torvik.rules into /etc/udev/rules.d (the TORVIK package "
               "does this), then run 'sudo udevadm control --reload-rules' and 'sudo udevadm "
               "trigger --subsystem-match=hidraw', or plug the mouse in again";
    case OpenStatus::Unsupported:
        return "The TORVIK mouse at " + node +
               " declares feature reports this program cannot talk with (" + reason +
               "): its firmware may be newer than this program";
    // Neither node nor reason appears in this text.
    case OpenStatus::Opened:
    case OpenStatus::NotFound:
        break;
    }
    return "TORVIK mouse not found";
}

} // namespace torvik
