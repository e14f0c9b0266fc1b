#pragma once

#include <optional>
#include <string>
#include <vector>

namespace torvikctl {

// Commands that talk to the mouse; device is the --device value, if one was given. Each returns
// the exit code.
int InfoCommand(const std::vector<std::string>& args, const std::optional<std::string>& device);
int ActiveCommand(const std::vector<std::string>& args, const std::optional<std::string>& device);
int SelectCommand(const std::vector<std::string>& args, const std::optional<std::string>& device);
int WriteCommand(const std::vector<std::string>& args, const std::optional<std::string>& device);
int ApplyCommand(const std::vector<std::string>& args, const std::optional<std::string>& device);
int SurfaceCommand(const std::vector<std::string>& args, const std::optional<std::string>& device);

} // namespace torvikctl
