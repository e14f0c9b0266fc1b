#pragma once

#include <optional>
#include <string>
#include <vector>

namespace torvikctl {

// "doctor [--json]": every check, one line each; exit 0 when none failed, 1 otherwise.
int DoctorCommand(const std::vector<std::string>& args, const std::optional<std::string>& device);

} // namespace torvikctl
