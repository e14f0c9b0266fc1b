#pragma once

namespace torvik {

// The program's version, as the support page, the main window and the command lines show it.
inline constexpr const char* kProgramVersion = "1.44";

} // namespace torvik
