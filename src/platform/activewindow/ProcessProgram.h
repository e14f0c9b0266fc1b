#pragma once

#include <string>

namespace torvik {

// The program a process runs (its /proc/PID/exe); empty when it is gone or another user's.
std::string ProgramOfProcess(unsigned pid);

} // namespace torvik
