#pragma once

#include "profiles/Profile.h"

#include <string>
#include <vector>

namespace torvikctl {

// The record of the given slot, filled from a profile file; a CommandError when the file cannot
// be read or is not a profile file.
torvik::Profile LoadProfileFile(const std::string& path, int slot);

// Commands that work on profile files alone; each returns the exit code.
int ShowCommand(const std::vector<std::string>& args);
int ExportCommand(const std::vector<std::string>& args);
int ImportCommand(const std::vector<std::string>& args);
int ImageCommand(const std::vector<std::string>& args);
int NewProfileCommand(const std::vector<std::string>& args);

} // namespace torvikctl
