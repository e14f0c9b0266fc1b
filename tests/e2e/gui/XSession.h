#pragma once

#include "../Process.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvik::test {

// A top-level window's id and its place on the screen.
struct WindowGeometry {
    std::string id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Programs run on one X display with a fixed environment and nothing else from the test's own
// (env -i), and the xdotool calls the GUI tests drive and watch windows with.
class XSession {
public:
    // environment: NAME=VALUE entries; DISPLAY is added.
    XSession(std::string display, std::vector<std::string> environment);
    // The same display and environment, with these NAME=VALUE entries set instead.
    XSession(const XSession& base, const std::vector<std::string>& changes);

    const std::string& Display() const { return display_; }
    ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::seconds timeout = std::chrono::seconds(10)) const;
    std::unique_ptr<BackgroundProcess> Start(const std::string& program,
                                             const std::vector<std::string>& args,
                                             const std::string& errorFile = {}) const;

    ProcessResult Xdotool(const std::vector<std::string>& args,
                          std::chrono::seconds timeout = std::chrono::seconds(10)) const;
    // The first mapped window whose name (or the xdotool search field given, e.g. "--classname")
    // matches the pattern, a regular expression; waits up to the timeout for one to appear.
    std::optional<WindowGeometry> WaitForWindow(const std::string& pattern,
                                                std::chrono::seconds timeout,
                                                const std::string& field = "--name") const;
    // Mapped windows whose name or class matches, now.
    std::vector<std::string> VisibleWindows(const std::string& pattern,
                                            const std::string& field = "--name") const;
    std::optional<WindowGeometry> Geometry(const std::string& windowId) const;
    // True once no mapped window's name matches.
    bool WaitUntilGone(const std::string& namePattern, std::chrono::milliseconds timeout) const;

    // Moves the pointer there (screen pixels).
    void MoveTo(int x, int y) const;
    // Moves the pointer there (screen pixels) and clicks a button (1 left, 3 right).
    void Click(int x, int y, int button = 1) const;
    // Presses the left button there, moves the pointer to the second point and lets go.
    void Drag(int fromX, int fromY, int toX, int toY) const;
    // Gives the window the keyboard focus, then types the key (an X keysym name).
    void Key(const std::string& windowId, const std::string& key) const;
    // The whole screen as a PNG file; false when it could not be taken.
    bool Screenshot(const std::string& path) const;
    // True once a system tray owns its selection, so that an icon made now is embedded.
    bool WaitForTray(std::chrono::seconds timeout) const;

private:
    std::string display_;
    std::vector<std::string> environment_;
};

} // namespace torvik::test
