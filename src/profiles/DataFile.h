#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace torvik {

// What became of reading or writing one data file. Converts to true when it was done, so callers
// that only need to know that can keep testing it as a bool.
struct FileResult {
    enum class Status {
        Done,
        Missing,    // nothing at the path (reads only)
        NotRegular, // a folder, a pipe, a device or a socket
        TooLarge,   // larger than its format allows: damaged
        Failed,     // the system refused: reason holds its text
    };
    Status status = Status::Done;
    std::string reason; // for the user: "No space left on device", "not a regular file", ...

    operator bool() const { return status == Status::Done; }
    // "PATH: REASON".
    std::string Describe(const std::string& path) const;
    static FileResult Error(Status status, std::string reason);
    static FileResult FromErrno(int error);
};

// Reads the regular file at path into bytes. The file is opened without blocking (a pipe or a
// device at the path cannot hold the caller), checked on the open descriptor, and refused unread
// when it is not a regular file or is larger than limit bytes; a file that grows past limit
// while it is read is refused too. bytes is left empty unless the read is Done.
FileResult ReadDataFile(const std::string& path, std::size_t limit,
                        std::vector<std::uint8_t>& bytes);

// Replaces path with bytes, creating missing folders: the bytes go to a temporary file beside it
// (see kTemporaryPrefix), are flushed to disk, and only then renamed over path, so a failure, a
// full disk or a kill leaves the old file whole.
FileResult WriteDataFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The name of every temporary file of WriteDataFile starts with this; nothing else of ours or of
// anyone's does, so a start can remove what a killed write left.
inline constexpr const char* kTemporaryPrefix = ".torvik-tmp-";

// Removes the temporary files that writes killed before their rename left in folder; a write
// still running (in this or another process) keeps its own. The number removed.
int RemoveLeftoverTemporaries(const std::string& folder);

// Moves a damaged file or folder out of the way without replacing anything: path.damaged, then
// path.damaged.2 and on. The new name, or empty when it could not be moved.
std::string KeepAside(const std::string& path);

} // namespace torvik
