#pragma once

#include "DoctorChecks.h"

#include <optional>
#include <string>
#include <vector>

namespace torvikctl {

// "doctor [--json]": every check, one line each; exit 0 when none failed, 1 otherwise.
int DoctorCommand(const std::vector<std::string>& args, const std::optional<std::string>& device);

// The checks as lines for a terminal, and as the JSON object
// {"format": 1, "checks": [{"name", "status", "detail", "hint"}, ...]}.
std::string DoctorText(const std::vector<CheckResult>& checks);
std::string DoctorJson(const std::vector<CheckResult>& checks);

} // namespace torvikctl
