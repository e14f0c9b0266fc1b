#pragma once

#include <string>
#include <string_view>

namespace torvik {

// The text in Windows-1252, one byte per character, as the mouse shows profile names. A character
// the code page lacks becomes '?', and so does a surrogate pair (one '?' for the pair) or a lone
// surrogate. U+0000 becomes a zero byte.
std::string ToWindows1252(std::u16string_view text);

} // namespace torvik
