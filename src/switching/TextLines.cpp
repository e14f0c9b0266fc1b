/*
 * Cuts text into lines and trims blanks, handing out views into the caller's text, which must
 * outlive them.
 */
#include "switching/TextLines.h"

#include <algorithm>

namespace torvik {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool EachLine(std::string_view text,
              const std::function<bool(std::size_t number, std::string_view line)>& line) {
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view current = text.substr(0, end);
        // Without a last "\n", end is the text's size, and min keeps the cut within it. "a\n"
        // gives one line, "a\n\nb" three, the second empty.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (current.ends_with('\r')) {
            current.remove_suffix(1);
        }
        if (!line(++number, current)) {
            return false;
        }
    }
    return true;
}

} // namespace torvik
