#pragma once

#include <string>
#include <vector>

namespace torvikctl {

// "switching list|add|remove|fallback|on|off": the rules that select a profile for the
// application in front, in the user's switching.conf. Returns the exit code.
int SwitchingCommand(const std::vector<std::string>& args);

} // namespace torvikctl
