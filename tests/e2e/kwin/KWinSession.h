#pragma once

#include "../Process.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvik::test {

// A window as KWin's scripts see it.
struct KWinWindow {
    std::string resourceClass; // a Wayland window's app id; an X11 window's WM_CLASS class
    std::string caption;
    long pid = 0;
    bool focused = false; // the active window
    bool urgent = false;  // it asked for attention
};

// A headless KWin of its own for one test (one virtual output, Xwayland for X11 programs) on a
// session bus of its own, and the programs run on it. KWin runs as the test's user, root too.
class KWinSession {
public:
    static bool Available();

    // Starts the bus, then KWin, in `folder`; Running() is false when either did not answer in
    // time.
    KWinSession(const std::string& folder, int width, int height,
                std::vector<std::string> environment);
    ~KWinSession();
    KWinSession(const KWinSession&) = delete;
    KWinSession& operator=(const KWinSession&) = delete;

    bool Running() const { return running_; }
    // What the bus and KWin printed, for failure messages.
    std::string Log() const;

    ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::seconds timeout = std::chrono::seconds(10)) const;
    std::unique_ptr<BackgroundProcess> Start(const std::string& program,
                                             const std::vector<std::string>& args,
                                             const std::string& errorFile = {}) const;

    // KWin's windows now; none when its script did not run.
    std::vector<KWinWindow> Windows() const;
    // The first window whose resource class or caption is `name` (an X11 class compared in
    // lower case, as KWin keeps it), once KWin has one.
    std::optional<KWinWindow> WaitForWindow(const std::string& name,
                                            std::chrono::milliseconds timeout) const;
    // Makes that window the active one, as KWin does for a click into it; when KWin did so, on
    // this process's steady clock, or nothing when it has no such window.
    std::optional<std::chrono::steady_clock::time_point> Activate(const std::string& name) const;
    // Whether KWin holds a script loaded under that plugin name.
    bool ScriptLoaded(const std::string& pluginName) const;

private:
    // Runs a script of the test's in KWin and returns the lines it gave to report(); none when
    // KWin did not run it in time.
    std::vector<std::string> RunScript(const std::string& body) const;
    // A call of KWin's scripting interface through qdbus: the method, then its arguments.
    ProcessResult Scripting(const std::vector<std::string>& call) const;

    std::string folder_;
    std::vector<std::string> environment_;
    std::unique_ptr<BackgroundProcess> bus_;
    std::unique_ptr<BackgroundProcess> kwin_;
    bool running_ = false;
    mutable int scripts_ = 0; // a fresh plugin name for each script of the test's
};

} // namespace torvik::test
