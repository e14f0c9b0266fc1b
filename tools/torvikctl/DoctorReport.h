#pragma once

#include "DoctorChecks.h"

#include <string>
#include <vector>

namespace torvikctl {

// The doctor's checks as lines for a terminal (status, name, detail, and "what to do" beneath),
// and as the JSON object {"format": 1, "checks": [{"name", "status", "detail", "hint"}, ...]}.
std::string DoctorText(const std::vector<CheckResult>& checks);
std::string DoctorJson(const std::vector<CheckResult>& checks);

} // namespace torvikctl
