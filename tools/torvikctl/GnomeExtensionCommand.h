#pragma once

#include <string>

namespace torvikctl {

// "switching gnome-extension install|status": the GNOME Shell extension that tells the running
// program which window is in front; json prints the outcome as one JSON object. Returns the exit
// code.
int GnomeExtensionCommand(const std::string& action, bool json);

} // namespace torvikctl
