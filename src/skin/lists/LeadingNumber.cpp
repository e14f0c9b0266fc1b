/*
 * Reads a number digit by digit, stopping at the first character that does not fit and holding at
 * a limit instead of overflowing.
 */
#include "skin/lists/LeadingNumber.h"

#include <limits>

namespace torvik {

std::int64_t LeadingNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() - 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        // Tested before multiplying, since the product itself could overflow; once at kLimit,
        // further digits leave it there.
        value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace torvik
