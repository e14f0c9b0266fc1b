#pragma once

#include "DoctorChecks.h"

#include <QJsonObject>
#include <string>
#include <vector>

namespace torvikctl {

// The doctor's checks as lines for a terminal (status, name, detail, and "what to do" beneath),
// and as the JSON object {"checks": [{"name", "status", "detail", "hint"}, ...]} that --json
// prints with its "format".
std::string DoctorText(const std::vector<CheckResult>& checks);
QJsonObject DoctorJson(const std::vector<CheckResult>& checks);

} // namespace torvikctl
