#pragma once

#include "../HeadlessSession.h"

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

// A headless sway of its own for one test, and the programs run on it.
class SwaySession : public HeadlessSession {
public:
    static constexpr const char* kSway = "/usr/bin/sway";
    static bool Available();

    // Starts sway with one output of this size in `folder`, X11 programs through Xwayland when
    // asked; Running() is false when it did not answer in time.
    SwaySession(const std::string& folder, int width, int height, bool xwayland,
                std::vector<std::string> environment);
    ~SwaySession();

    // What sway printed, for failure messages.
    std::string Log() const;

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
    QJsonObject Tree() const;

    int width_;
    int height_;
    std::unique_ptr<BackgroundProcess> sway_;
    std::unique_ptr<BackgroundProcess> pointer_;
};

} // namespace torvik::test
