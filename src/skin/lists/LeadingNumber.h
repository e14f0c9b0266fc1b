#pragma once

#include <QString>
#include <cstdint>

namespace torvik {

// The value of the leading number of text as atoi reads it: spaces, a sign, digits; 0 when there
// is none. Saturated, so that adding one never overflows.
std::int64_t LeadingNumber(const QString& text);

} // namespace torvik
