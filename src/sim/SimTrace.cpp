/*
 * Formats one transfer record as a line of text and writes such lines to a file, stamped with the
 * time since that file was opened. Write does nothing until an Open has succeeded.
 */
#include "sim/SimTrace.h"

#include <cerrno>
#include <cstring>

namespace torvik {

std::string FormatTraceLine(std::chrono::microseconds sinceStart, const TraceRecord& record) {
    const bool set = record.direction == TraceRecord::Direction::Set;
    const long long micros = sinceStart.count();
    char line[160];
    // Whole milliseconds and a zero-padded remainder: 12005 microseconds become "12.005".
    int length = std::snprintf(line, sizeof line, "%lld.%03lld %s 0x%02x cmd=0x%02x", micros / 1000,
                               micros % 1000, set ? "set" : "get", record.reportId, record.command);
    // Each call continues at the current length, overwriting the previous terminator.
    const auto append = [&](const char* format, auto... values) {
        length += std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length),
                                format, values...);
    };
    if (set && record.reportId == UploadReportLayout::Id) {
        append(" slot=%u page=%u", unsigned{record.slot}, unsigned{record.page});
    } else if (set) {
        append(" sub=0x%02x slot=%u", unsigned{record.subCommand}, unsigned{record.slot});
    }
    // An error takes the place of the status, since a failed Get fetched no answer to take one
    // from.
    if (record.error != TransportError::None) {
        append(" error=%s", TransportErrorName(record.error));
    } else if (!set) {
        append(" status=%u", unsigned{record.status});
    }
    return line;
}

SimTraceFile::~SimTraceFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool SimTraceFile::Open(const std::string& path, std::string& error) {
    // The "w" empties an existing file; the "e" keeps the descriptor from being inherited across
    // exec.
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // The old file is closed only once the new one is open, so a failed Open leaves the running
    // trace and its clock as they were.
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    file_ = file;
    start_ = std::chrono::steady_clock::now();
    return true;
}

void SimTraceFile::Write(const TraceRecord& record) {
    if (file_ == nullptr) {
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start_);
    std::fprintf(file_, "%s\n", FormatTraceLine(elapsed, record).c_str());
    // Without the flush, lines would sit in the stdio buffer and a live reader would lag behind.
    std::fflush(file_);
}

} // namespace torvik
