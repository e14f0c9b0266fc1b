#pragma once

#include <string>

namespace torvik {

// A folder is rewritten by filling a staging folder beside it and switching the two over, so a
// failed or interrupted write never leaves the folder half-written.

// target + ".saving": where the new content is written.
std::string StagingFolderFor(const std::string& target);
// target + ".previous": where the two-rename switch parks the old content.
std::string BackupFolderFor(const std::string& target);

enum class SwapMethod {
    Exchange,   // renameat2(RENAME_EXCHANGE), falling back to TwoRenames where unsupported
    TwoRenames, // target -> backup, staging -> target; not atomic, see RecoverInterruptedSwap
};

// Puts staging in place of target (a plain rename when target does not exist yet) and deletes
// the old content. False, with target untouched and staging left for the caller, when the
// switch fails.
bool SwapInFolder(const std::string& staging, const std::string& target,
                  SwapMethod method = SwapMethod::Exchange);

// Undoes a two-rename switch that stopped between its renames: when target is missing and its
// backup exists, the backup becomes target again. Otherwise a leftover backup is deleted.
void RecoverInterruptedSwap(const std::string& target);

} // namespace torvik
