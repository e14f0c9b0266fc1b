#pragma once

// The simulator's trace: one line per transfer the mouse saw, space-separated fields.
//
//   <ms> <set|get> 0x<report ID> cmd=0x<code> [sub=0x<code> slot=<n> | slot=<n> page=<n>]
//        [status=<n> | error=<kind>]
//
// <ms> is the time since the trace began, in milliseconds with three decimals. A set of command
// report 0x60 carries its sub-command and argument byte (the slot of a select); a set of
// configuration page 0x61 its slot and page. A get carries the command it answers and the
// status byte it returned. A failed transfer ends with error=<kind> (TransportErrorName)
// instead of a status. For example:
//
//   12.345 set 0x61 cmd=0x08 slot=2 page=1
//   12.401 get 0x60 cmd=0x08 status=1
//   15.002 set 0x60 cmd=0x04 sub=0x00 slot=2
//   15.010 get 0x60 cmd=0x04 error=crc

#include "sim/VirtualMouse.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace torvik {

// The line of a record, without the line break.
std::string FormatTraceLine(std::chrono::microseconds sinceStart, const TraceRecord& record);

// Appends trace lines to a file, each flushed at once so a reader can follow it live.
class SimTraceFile {
public:
    SimTraceFile() = default;
    ~SimTraceFile();
    SimTraceFile(const SimTraceFile&) = delete;
    SimTraceFile& operator=(const SimTraceFile&) = delete;

    // Starts a new trace (an existing file is replaced); the clock starts now.
    bool Open(const std::string& path, std::string& error);
    void Write(const TraceRecord& record);

private:
    std::FILE* file_ = nullptr;
    std::chrono::steady_clock::time_point start_;
};

} // namespace torvik
