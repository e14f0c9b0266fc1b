#pragma once

#include <string>

namespace torvik {

// Names are UTF-16 in files and records; paths and terminal output are UTF-8. Invalid sequences
// and unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

} // namespace torvik
