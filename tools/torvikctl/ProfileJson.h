#pragma once

#include "profiles/Profile.h"

#include <string>

namespace torvikctl {

// Every stored field of the profile as a JSON object (names as in the record, colours as
// "#RRGGBB" beside their stored numbers).
std::string ProfileToJson(const torvik::Profile& profile);

} // namespace torvikctl
