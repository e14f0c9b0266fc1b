#pragma once

#include <string>

namespace torvik {

// What the desktop tells about the program behind a window. Any field may be empty: a Wayland
// window has no WM_CLASS, an X11 window may have no app id, the process may be unknown.
struct ApplicationIdentity {
    std::string appId;          // Wayland app id (often the .desktop file's name)
    std::string windowClass;    // X11 WM_CLASS class
    std::string windowInstance; // X11 WM_CLASS instance
    std::string executable;     // full path or name of the process's program, may be empty

    bool operator==(const ApplicationIdentity&) const = default;
};

// The window that came to the front.
struct ActiveWindow {
    ApplicationIdentity identity;
    bool ownProgram = false; // one of this program's own windows
};

} // namespace torvik
