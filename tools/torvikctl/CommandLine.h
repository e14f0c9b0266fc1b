#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace torvikctl {

// Wrong arguments: the command prints the message with its usage and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of a file or the mouse: one line on stderr, exit code 1.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A document with a bad field: the path names the field (".buttons[3].function").
class DocumentError : public CommandError {
public:
    DocumentError(const std::string& message, std::string path)
        : CommandError(message), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The arguments after the command name: positionals and "--name value" options.
class Arguments {
public:
    Arguments(std::vector<std::string> args, const std::vector<std::string>& optionsWithValue,
              const std::vector<std::string>& flags = {});

    bool Help() const { return help_; }
    bool Flag(const std::string& name) const;
    std::optional<std::string> Option(const std::string& name) const;
    // The positionals when there are min..max of them; a UsageError otherwise.
    const std::vector<std::string>& Positionals(std::size_t min, std::size_t max) const;

private:
    std::vector<std::string> positionals_;
    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<std::string> flags_;
    bool help_ = false;
};

// "--slot N": 0..4, default 0.
int SlotOption(const Arguments& args);

} // namespace torvikctl
