#include "macros/FolderSwap.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace torvik {

namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec); // best effort: a leftover is removed by the next save
}

// Makes a rename in the folder holding path durable.
void SyncParentFolder(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty())
        parent = ".";
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool SwapByTwoRenames(const std::string& staging, const std::string& target) {
    const std::string backup = BackupFolderFor(target);
    if (Exists(target))
        RemoveTree(backup); // left over from an earlier switch; target holds the newer content
    if (::rename(target.c_str(), backup.c_str()) != 0) {
        if (errno != ENOENT)
            return false;
        return ::rename(staging.c_str(), target.c_str()) == 0;
    }
    if (::rename(staging.c_str(), target.c_str()) != 0) {
        ::rename(backup.c_str(), target.c_str());
        return false;
    }
    SyncParentFolder(target);
    RemoveTree(backup);
    return true;
}

} // namespace

std::string StagingFolderFor(const std::string& target) {
    return target + ".saving";
}

std::string BackupFolderFor(const std::string& target) {
    return target + ".previous";
}

bool SwapInFolder(const std::string& staging, const std::string& target, SwapMethod method) {
    if (method == SwapMethod::TwoRenames)
        return SwapByTwoRenames(staging, target);

    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        SyncParentFolder(target);
        RemoveTree(staging); // now the old content
        return true;
    }
    switch (errno) {
    case ENOENT: // first save: nothing to exchange with
        if (::rename(staging.c_str(), target.c_str()) != 0)
            return false;
        SyncParentFolder(target);
        return true;
    case EINVAL: // file systems without exchange support
    case ENOSYS:
    case EOPNOTSUPP:
        return SwapByTwoRenames(staging, target);
    default:
        return false;
    }
}

void RecoverInterruptedSwap(const std::string& target) {
    const std::string backup = BackupFolderFor(target);
    if (!Exists(backup))
        return;
    if (!Exists(target)) {
        // The backup is the only copy: keep it even when it cannot be moved back.
        ::rename(backup.c_str(), target.c_str());
        return;
    }
    RemoveTree(backup);
}

} // namespace torvik
