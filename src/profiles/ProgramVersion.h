#pragma once

namespace torvik {

// The program's version, as the support page, the main window and the command lines show it. The
// build reads it from here for the project's and the Debian package's version.
inline constexpr const char* kProgramVersion = "1.44";

} // namespace torvik
