#pragma once

#include <string>
#include <vector>

namespace torvikctl {

// Commands that work on profile files alone; each returns the exit code.
int ShowCommand(const std::vector<std::string>& args);
int ImageCommand(const std::vector<std::string>& args);
int NewProfileCommand(const std::vector<std::string>& args);

} // namespace torvikctl
