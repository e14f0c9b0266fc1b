#pragma once

#include "switching/SwitchingRules.h"

#include <chrono>
#include <functional>
#include <string>

namespace torvik {

// How long a change waits while another program changes the rules file.
inline constexpr std::chrono::milliseconds kSwitchingLockWait{5000};

// path + ".lock": every program that changes the rules holds an advisory lock (flock) on it from
// reading the file to saving it, so no change is made to a copy another one has replaced.
std::string SwitchingRulesLockPath(const std::string& rulesPath);

enum class SwitchingUpdateStatus {
    Saved,     // the change is in the file
    Unchanged, // the change found nothing to do: nothing was written
    Busy,      // another program held the lock for the whole wait: nothing was read or written
    NotRead,   // the file is damaged (and was moved aside) or unreadable: the change was not made
    Failed,    // the lock or the save failed: the file is as it was
};

struct SwitchingRulesUpdate {
    SwitchingUpdateStatus status = SwitchingUpdateStatus::Failed;
    // As the file holds them afterwards: as read, and changed when Saved; the defaults when the
    // lock was not had.
    SwitchingRules rules;
    // For the user, naming the file: why nothing was changed, or that the file is of a newer
    // version (with Saved or Unchanged). Empty when there is nothing to tell.
    std::string message;
};

// Makes a change to the rules as the file holds them; false when there is nothing to save.
using SwitchingRulesChange = std::function<bool(SwitchingRules& rules)>;

// Changes the rules file without losing another program's change: under the lock, reads the file
// as it is now, applies the change and saves the result atomically. Waits at most `wait` for the
// lock, so it blocks: call it off the user-interface thread. A change that throws leaves the file
// as it was, and unlocked.
SwitchingRulesUpdate UpdateSwitchingRules(const std::string& path,
                                          const SwitchingRulesChange& change,
                                          std::chrono::milliseconds wait = kSwitchingLockWait);

} // namespace torvik
