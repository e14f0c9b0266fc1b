#pragma once

#include "../Process.h"

#include <QJsonObject>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvik::test {

// A window as sway's tree shows it, in layout (screen) pixels.
struct SwayWindow {
    long id = 0;
    std::string appId; // empty for an X11 window
    std::string title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool focused = false;
    bool urgent = false; // it asked for attention
};

// A headless sway of its own for one test, and the programs run on it. sway refuses to run as
// root, and the tests run as root in CI: then sway and every program on it run as nobody, so
// the folder given must be one that user can write (see the constructor).
class SwaySession {
public:
    static constexpr const char* kSway = "/usr/bin/sway";
    static bool Available();

    // Starts sway with one output of this size in `folder`, X11 programs through Xwayland when
    // asked; Running() is false when it did not answer in time. The folder is handed to the
    // unprivileged user.
    SwaySession(const std::string& folder, int width, int height, bool xwayland,
                std::vector<std::string> environment);
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool Running() const { return running_; }
    // What sway printed, for failure messages.
    std::string Log() const;

    ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::seconds timeout = std::chrono::seconds(10)) const;
    std::unique_ptr<BackgroundProcess> Start(const std::string& program,
                                             const std::vector<std::string>& args,
                                             const std::string& errorFile = {}) const;

    // The mapped windows of sway's tree now.
    std::vector<SwayWindow> Windows() const;
    // The first window whose app id (or, for an X11 window, whose title) is `name`, once one maps.
    std::optional<SwayWindow> WaitForWindow(const std::string& name,
                                            std::chrono::milliseconds timeout) const;
    // The whole output as PNG data; empty when grim failed.
    std::string Screenshot() const;
    // Moves the pointer there (layout pixels) and clicks the left button, as a mouse would.
    ProcessResult Click(int x, int y) const;
    // Presses the left button at (x, y), moves to (toX, toY) at a hand's pace and releases.
    ProcessResult Drag(int x, int y, int toX, int toY) const;

    // Moves the pointer there (layout pixels) without a click: what hovering needs.
    ProcessResult MovePointer(int x, int y) const;
    // Runs a sway command ("[app_id=x] move absolute position 10 20").
    ProcessResult SwayCommand(const std::string& command) const;

private:
    // The program run with only the environment given (env -i), as the unprivileged user when
    // the test runs as root: Launcher() with these arguments.
    static const char* Launcher();
    static std::vector<std::string> Command(const std::vector<std::string>& environment,
                                            const std::string& program,
                                            const std::vector<std::string>& args);
    QJsonObject Tree() const;

    std::string folder_;
    int width_;
    int height_;
    std::vector<std::string> environment_;
    std::unique_ptr<BackgroundProcess> sway_;
    std::unique_ptr<BackgroundProcess> pointer_;
    bool running_ = false;
};

} // namespace torvik::test
