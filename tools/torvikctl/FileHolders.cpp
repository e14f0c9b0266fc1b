/*
 * Finds which other processes have a given file open, by walking the numbered folders of /proc and
 * comparing each open descriptor with the file. For a match it also reads the descriptor's lock
 * lines, to tell which claims the process holds. The result is a snapshot, which may be outdated
 * by the time it is used.
 */
#include "FileHolders.h"

#include "platform/activewindow/ProcessProgram.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace torvikctl {

namespace {

// The whole name has to be a number that fits an int: "1234" gives 1234, while "self" fails at
// once and "12ab" leaves characters over, so neither is taken for a process.
std::optional<int> Pid(const std::string& name) {
    int pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size()) {
        return std::nullopt;
    }
    return pid;
}

// The kernel lists the locks an open file holds in its fdinfo, one "lock:" line each, with the
// kind as the second word: "lock:\t1: FLOCK  ADVISORY  WRITE 31500 fe:00:10960977 0 EOF".
void ReadClaims(const std::filesystem::path& fdinfo, FileHolder& holder) {
    std::ifstream lines(fdinfo);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("lock:")) {
            continue;
        }
        // Flags are only ever set here, so several descriptors of one process on the same file add
        // up in one holder.
        holder.exchangeClaim = holder.exchangeClaim || line.find(" FLOCK ") != std::string::npos;
        holder.analysisClaim = holder.analysisClaim || line.find(" OFDLCK ") != std::string::npos;
    }
}

} // namespace

std::vector<FileHolder> FileHolders(const std::string& path) {
    std::vector<FileHolder> holders;
    struct stat file {};
    // A path that cannot be looked up gives an empty list, the same as a file nobody holds.
    if (::stat(path.c_str(), &file) != 0) {
        return holders;
    }
    const int self = ::getpid();
    // Processes come and go meanwhile, and another user's cannot be looked into: every step
    // passes over what it cannot read.
    std::error_code error;
    for (std::filesystem::directory_iterator process("/proc", error), end; !error && process != end;
         process.increment(error)) {
        const std::optional<int> pid = Pid(process->path().filename().string());
        if (!pid || *pid == self) {
            continue;
        }
        FileHolder holder;
        holder.pid = *pid;
        bool holds = false;
        std::error_code fdError;
        for (std::filesystem::directory_iterator fd(process->path() / "fd", fdError);
             !fdError && fd != end; fd.increment(fdError)) {
            struct stat opened {};
            // stat follows the /proc link to the opened file itself. Device and inode are
            // compared, not names, so a process that opened the file through another path or link
            // is still found.
            if (::stat(fd->path().c_str(), &opened) != 0 || opened.st_dev != file.st_dev ||
                opened.st_ino != file.st_ino) {
                continue;
            }
            holds = true;
            ReadClaims(process->path() / "fdinfo" / fd->path().filename(), holder);
        }
        if (holds) {
            holder.program =
                std::filesystem::path(torvik::ProgramOfProcess(unsigned(*pid))).filename();
            holders.push_back(std::move(holder));
        }
    }
    // Directory order in /proc is not promised, so sorting gives the names a stable order.
    std::sort(holders.begin(), holders.end(),
              [](const FileHolder& a, const FileHolder& b) { return a.pid < b.pid; });
    return holders;
}

std::string HolderNames(const std::vector<FileHolder>& holders) {
    std::string names;
    for (const FileHolder& holder : holders) {
        if (!names.empty()) {
            names += ", ";
        }
        const std::string pid = "pid " + std::to_string(holder.pid);
        names += holder.program.empty() ? pid : holder.program + " (" + pid + ")";
    }
    return names.empty() ? "another program" : names;
}

} // namespace torvikctl
