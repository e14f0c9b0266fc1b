#pragma once

#include "../HeadlessSession.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvik::test {

// A window as the shell's window list shows it, in screen pixels.
struct GnomeWindow {
    long id = 0;
    std::string wmClass; // a Wayland window's app id
    std::string title;
    bool x11 = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool focused = false;
    bool minimized = false;
    bool urgent = false; // it asked for attention
};

// A headless GNOME Shell of its own for one test, with its own session bus, a bus of its own as
// the system bus (the shell dies at start without one where systemd's seat folder exists), its
// own home and settings, and Xwayland for X11 programs. The programs run on it with HOME and the
// XDG folders inside the session's folder, and with DISPLAY and XAUTHORITY of its Xwayland.
class GnomeSession : public HeadlessSession {
public:
    static constexpr const char* kGnomeShell = "/usr/bin/gnome-shell";
    // What Available() looks for, for messages.
    static constexpr const char* kNeeds = "gnome-shell, dbus-daemon or gsettings";
    static bool Available();

    // Starts the shell with one monitor of this size in `folder`, with each of `extensions` (a
    // folder named by the extension's uuid) installed for the user and enabled before it starts;
    // Running() is false when it was not ready in time.
    GnomeSession(const std::string& folder, int width, int height,
                 std::vector<std::string> environment,
                 const std::vector<std::string>& extensions = {});
    ~GnomeSession();

    // What the shell printed, for failure messages.
    std::string Log() const;
    // The session's $HOME, $XDG_DATA_HOME and $XDG_CONFIG_HOME.
    std::string Home() const { return folder_ + "/home"; }
    std::string DataHome() const { return Home() + "/.local/share"; }
    std::string ConfigHome() const { return Home() + "/.config"; }

    // What JavaScript code gives in the shell, as JSON; none when the shell refused it.
    std::optional<std::string> Eval(const std::string& code) const;
    // The programs' windows now.
    std::vector<GnomeWindow> Windows() const;
    // The first window whose WM class (a native one's app id) or, for an X11 window, whose title
    // is `name`, once one maps.
    std::optional<GnomeWindow> WaitForWindow(const std::string& name,
                                             std::chrono::milliseconds timeout) const;
    // Gives the focus to the first window named as WaitForWindow() names it, as a click into it
    // would; when the shell did so, on this process's steady clock, or nothing when it has no
    // such window.
    std::optional<std::chrono::steady_clock::time_point> Activate(const std::string& name) const;
    // A startup id from the shell's own launching of the desktop entry at `path`, as its dash
    // hands one to the program it starts; empty when the shell made none.
    std::string LaunchToken(const std::string& path) const;
    // The whole screen as PNG data; empty when the shell took none.
    std::string Screenshot() const;
    // Moves the pointer there (screen pixels) and clicks the left button, as a mouse would.
    ProcessResult Click(int x, int y) const;
    // Moves the pointer there without a click.
    ProcessResult MovePointer(int x, int y) const;
    // Presses the left button at (x, y), moves to (toX, toY) at a hand's pace and releases.
    ProcessResult Drag(int x, int y, int toX, int toY) const;
    // Presses these X keysyms in turn and releases them the other way round (Control, M).
    ProcessResult Keys(const std::vector<unsigned>& keysyms) const;
    // `gsettings get SCHEMA KEY` in the session; empty when it failed.
    std::string Setting(const std::string& schema, const std::string& key) const;

private:
    bool StartBus(std::unique_ptr<BackgroundProcess>& bus, const std::string& name);
    bool Set(const std::string& schema, const std::string& key, const std::string& value) const;
    // What JavaScript code gives in the shell as a string; empty when it gave none.
    std::string EvalString(const std::string& code) const;
    // The shell's own value of an environment variable.
    std::string ShellEnvironment(const std::string& name) const;

    std::unique_ptr<BackgroundProcess> sessionBus_;
    std::unique_ptr<BackgroundProcess> systemBus_;
    std::unique_ptr<BackgroundProcess> shell_;
    std::unique_ptr<BackgroundProcess> input_;
};

} // namespace torvik::test
