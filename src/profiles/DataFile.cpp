/*
 * Reads and writes whole data files so that a crash or a full disk leaves either the old content
 * or the new, not a mixture. A write goes to a locked temporary file in the target's folder, which
 * is synced and then renamed over the target. RemoveLeftoverTemporaries clears what killed writes
 * left behind and uses the same lock to spare those still running. KeepAside moves a file out of
 * the way under a free name. Failures come back as a FileResult or an empty value.
 */
#include "profiles/DataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvik {

namespace {

constexpr int kMaxDamagedCopies = 999;

// Closes a descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now, so that a failing close is seen.
    bool Close() {
        const int fd = fd_;
        // Cleared even when the close fails, so the destructor doesn't close a number that may be
        // in use again.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Goes on after a short write or an interrupting signal until every byte is written. On false,
// errno holds the reason.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                // A write that returns 0 sets no errno, and the caller reads it.
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's entry is on disk too.
void SyncFolder(const std::filesystem::path& folder) {
    // A path without a folder part means the working directory.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::string FileResult::Describe(const std::string& path) const {
    return path + ": " + reason;
}

FileResult FileResult::Error(Status status, std::string reason) {
    return {status, std::move(reason)};
}

// Only ENOENT becomes Missing, so a caller can tell an absent file from one that can't be read.
FileResult FileResult::FromErrno(int error) {
    return {error == ENOENT ? Status::Missing : Status::Failed, std::strerror(error)};
}

// bytes is emptied first and filled only on success, so a failure never leaves part of a file in
// it.
FileResult ReadDataFile(const std::string& path, std::size_t limit,
                        std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // O_NONBLOCK: opening a pipe without a writer would otherwise wait for one.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        return FileResult::FromErrno(errno);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return FileResult::FromErrno(errno);
    }
    // Checked on the open descriptor, so the answer holds for the very file that is read.
    if (!S_ISREG(info.st_mode)) {
        return FileResult::Error(FileResult::Status::NotRegular, "not a regular file");
    }
    const auto tooLarge = [limit](const std::string& size) {
        return FileResult::Error(FileResult::Status::TooLarge,
                                 "damaged: " + size + " bytes, larger than such a file can be (" +
                                     std::to_string(limit) + " bytes)");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        return tooLarge(std::to_string(info.st_size));
    }
    // One byte more than the limit finds a file that grew since fstat.
    std::vector<std::uint8_t> read(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
        // A full buffer means there may be more. With a limit of 100 and a file of 40 bytes the
        // buffer starts at 41 and grows to 82, then 101; filling all 101 proves the file too
        // large.
        if (done == read.size()) {
            if (done > limit) {
                return tooLarge("more than " + std::to_string(limit));
            }
            read.resize(std::min(limit + 1, 2 * read.size()));
        }
        const ssize_t n = ::read(file.Get(), read.data() + done, read.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return FileResult::FromErrno(errno);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    read.resize(done);
    bytes = std::move(read);
    return {};
}

FileResult WriteDataFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code error;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            return FileResult::Error(FileResult::Status::Failed, error.message());
        }
    }
    // The target's name, cut so that the temporary one stays within a folder entry's 255 bytes.
    std::string temporary =
        (target.parent_path() /
         (kTemporaryPrefix + target.filename().string().substr(0, 200) + ".XXXXXX"))
            .string();
    // Replaces the X's in temporary with the name it picked, which the rename and unlink below
    // use. It creates the file with mode 0600, hence the fchmod.
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) {
        return FileResult::FromErrno(errno);
    }
    // Held until the rename, so a start's clean-up leaves this write's file alone.
    ::flock(file.Get(), LOCK_EX);
    ::fchmod(file.Get(), 0644);
    // The order matters: the content is synced before the rename, so the target's name never leads
    // to data that isn't on disk yet.
    if (!WriteAll(file.Get(), bytes) || ::fsync(file.Get()) != 0 ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved first because unlink may change errno.
        const int reason = errno;
        ::unlink(temporary.c_str());
        // ENOENT would read as Missing, which makes no sense for a write, so it is reported as an
        // I/O error.
        return FileResult::FromErrno(reason == ENOENT ? EIO : reason);
    }
    if (!file.Close()) {
        return FileResult::FromErrno(errno);
    }
    SyncFolder(target.parent_path());
    return {};
}

// Returns how many files it removed; a folder that can't be opened gives 0.
int RemoveLeftoverTemporaries(const std::string& folder) {
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        return 0;
    }
    const std::size_t prefixLength = std::strlen(kTemporaryPrefix);
    int removed = 0;
    while (const dirent* entry = ::readdir(directory)) {
        if (std::strncmp(entry->d_name, kTemporaryPrefix, prefixLength) != 0) {
            continue;
        }
        const std::string path = folder + "/" + entry->d_name;
        // O_NOFOLLOW makes a symbolic link fail to open, so it is left in place.
        Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened {};
        struct stat named {};
        // A write in progress holds its lock; a killed one's lock died with it. The name must still
        // be the file locked, not one a write made since.
        if (file.Get() >= 0 && ::fstat(file.Get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(directory);
    return removed;
}

// Renames to "x.damaged", then "x.damaged.2" up to "x.damaged.999", and returns the name used.
// Empty when all are taken or the rename fails for another reason.
std::string KeepAside(const std::string& path) {
    for (int copy = 1; copy <= kMaxDamagedCopies; ++copy) {
        const std::string aside =
            path + ".damaged" + (copy == 1 ? std::string() : "." + std::to_string(copy));
        // RENAME_NOREPLACE tests and renames in one step, so an earlier copy is never overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return aside;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

} // namespace torvik
