/*
 * Makes a change to the rules file as one locked sequence of read, change and save.
 * UpdateSwitchingRules constructs a RulesLock and asks it for the outcome: busy, failed or locked.
 * Only with the lock held does it load the rules, pass a copy to the caller's change and save that
 * copy. The lock is a local object, so each return, and an exception from the change, gives it up.
 */
#include "switching/SwitchingRulesUpdate.h"

#include "switching/SwitchingRulesFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace torvik {

namespace {

// Another writer holds the lock for one read and one save of a small file: a short pause between
// tries keeps the wait close to that.
constexpr std::chrono::milliseconds kLockRetryPause{10};

// The lock on the rules, held from the open until destroyed.
class RulesLock {
public:
    // Failure() tells why there is no lock; Busy() that another program kept it all the wait.
    RulesLock(const std::string& lockPath, std::chrono::milliseconds wait) {
        // This error is not looked at: without the folder the open below fails and gives the
        // reason.
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(lockPath).parent_path(), error);
        // O_CLOEXEC keeps the descriptor out of programs executed meanwhile, which would otherwise
        // go on holding the lock; O_NOFOLLOW makes the open fail where lockPath is a symbolic
        // link.
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            failure_ = "cannot open " + lockPath + ": " + std::strerror(errno);
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                failure_ = "cannot lock " + lockPath + ": " + std::strerror(errno);
                return;
            }
            // The deadline is looked at after a try, so a wait of 0 still gives one. With 25 ms,
            // tries come at about 0, 10, 20 and 30 ms.
            if (std::chrono::steady_clock::now() >= deadline) {
                busy_ = true;
                return;
            }
            std::this_thread::sleep_for(kLockRetryPause);
        }
        locked_ = true;
    }
    ~RulesLock() {
        if (fd_ >= 0) {
            ::close(fd_); // releases the lock
        }
    }
    RulesLock(const RulesLock&) = delete;
    RulesLock& operator=(const RulesLock&) = delete;

    bool Locked() const { return locked_; }
    bool Busy() const { return busy_; }
    const std::string& Failure() const { return failure_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    bool busy_ = false;
    std::string failure_;
};

// 5000 ms reads "5 s", while 1500 ms stays "1500 ms".
std::string Duration(std::chrono::milliseconds wait) {
    return wait.count() % 1000 == 0 ? std::to_string(wait.count() / 1000) + " s"
                                    : std::to_string(wait.count()) + " ms";
}

} // namespace

// A file of its own, because a save replaces the rules file, and a lock on the old file would not
// keep others from the new one.
std::string SwitchingRulesLockPath(const std::string& rulesPath) {
    return rulesPath + ".lock";
}

SwitchingRulesUpdate UpdateSwitchingRules(const std::string& path,
                                          const SwitchingRulesChange& change,
                                          std::chrono::milliseconds wait) {
    SwitchingRulesUpdate update;
    const std::string lockPath = SwitchingRulesLockPath(path);
    const RulesLock lock(lockPath, wait);
    if (lock.Busy()) {
        update.status = SwitchingUpdateStatus::Busy;
        update.message = "another program is changing the rules in " + path + " (it has held " +
                         lockPath + " for more than " + Duration(wait) + "); nothing was changed";
        return update;
    }
    if (!lock.Locked()) {
        update.message = lock.Failure();
        return update;
    }
    SwitchingRulesLoad load = LoadSwitchingRules(path);
    update.message = std::move(load.message);
    update.rules = std::move(load.rules);
    if (load.state == SwitchingFileState::Damaged || load.state == SwitchingFileState::Unreadable) {
        update.status = SwitchingUpdateStatus::NotRead;
        return update;
    }
    // The change works on a copy, so that update.rules still shows what was read when the change
    // declines or the save fails.
    SwitchingRules changed = update.rules;
    if (!change(changed)) {
        update.status = SwitchingUpdateStatus::Unchanged;
        return update;
    }
    if (const FileResult saved = SaveSwitchingRules(path, changed); !saved) {
        update.message = "cannot write " + saved.Describe(path);
        return update;
    }
    update.rules = std::move(changed);
    update.status = SwitchingUpdateStatus::Saved;
    return update;
}

} // namespace torvik
