#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace torvik {

// The text files the user may edit (the switching rules, the program's settings) are read line
// by line; a file saved on Windows ends its lines with "\r\n".

// The text without the blanks and tabs around it.
std::string_view Trimmed(std::string_view text);

// Calls line(number, text) for each line, numbered from 1, without its "\n" or "\r\n", until it
// returns false; false then.
bool EachLine(std::string_view text,
              const std::function<bool(std::size_t number, std::string_view line)>& line);

} // namespace torvik
