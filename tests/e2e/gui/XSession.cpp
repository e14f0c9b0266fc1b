/*
 * Runs each program through env with a stored list of variables, and drives and watches windows by
 * running xdotool this way. Window searches print ids one per line, which are split and passed on
 * as strings; a single window is then looked up again for its place and size. Mouse and key calls
 * return nothing and ignore xdotool's result, so a test has to check the effect itself.
 * Screenshots and the tray wait go to a helper program, whose exit code is the answer.
 */
#include "XSession.h"

#include <sstream>
#include <thread>

namespace torvik::test {

using namespace std::chrono_literals;

namespace {

constexpr const char* kEnv = "/usr/bin/env";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr std::chrono::milliseconds kPollStep{50};

// Drops empty lines, so output without any match becomes an empty list rather than a list with one
// empty id.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace

XSession::XSession(std::string display, std::vector<std::string> environment)
    : display_(std::move(display)), environment_(std::move(environment)) {
    // Reads the member, because the parameter has already been moved from.
    environment_.push_back("DISPLAY=" + display_);
}

XSession::XSession(const XSession& base, const std::vector<std::string>& changes)
    : display_(base.display_), environment_(base.environment_) {
    for (const std::string& change : changes) {
        // The name keeps its '=' so that only the same variable is replaced: "HOME=/b" removes
        // "HOME=/a" but leaves "HOMEPAGE=x". Each change must therefore contain a '='.
        const std::string name = change.substr(0, change.find('=') + 1);
        std::erase_if(environment_, [&name](const std::string& entry) {
            return entry.compare(0, name.size(), name) == 0;
        });
        environment_.push_back(change);
    }
}

ProcessResult XSession::Run(const std::string& program, const std::vector<std::string>& args,
                            std::chrono::seconds timeout) const {
    return RunProcess(kEnv, OnlyEnvironment(environment_, program, args), timeout);
}

std::unique_ptr<BackgroundProcess> XSession::Start(const std::string& program,
                                                   const std::vector<std::string>& args,
                                                   const std::string& errorFile) const {
    return std::make_unique<BackgroundProcess>(kEnv, OnlyEnvironment(environment_, program, args),
                                               errorFile);
}

ProcessResult XSession::Xdotool(const std::vector<std::string>& args,
                                std::chrono::seconds timeout) const {
    return Run(kXdotool, args, timeout);
}

std::optional<WindowGeometry> XSession::WaitForWindow(const std::string& pattern,
                                                      std::chrono::seconds timeout,
                                                      const std::string& field) const {
    // --sync waits for a match; the timeout ends the wait when none comes.
    const ProcessResult found =
        Xdotool({"search", "--sync", "--onlyvisible", field, pattern}, timeout);
    const std::vector<std::string> ids = Lines(found.out);
    if (found.exitCode != 0 || ids.empty()) {
        return std::nullopt;
    }
    // The first id printed wins when several windows match. The lookup is a second xdotool call,
    // so a window that closed in between gives nothing here too.
    return Geometry(ids.front());
}

std::vector<std::string> XSession::VisibleWindows(const std::string& pattern,
                                                  const std::string& field) const {
    // The exit code is not looked at, because xdotool search also fails when nothing matches. The
    // empty list is the answer WaitUntilGone waits for.
    return Lines(Xdotool({"search", "--onlyvisible", field, pattern}).out);
}

std::optional<WindowGeometry> XSession::Geometry(const std::string& windowId) const {
    // Lines WINDOW=, X=, Y=, WIDTH=, HEIGHT=, SCREEN=.
    const ProcessResult shell = Xdotool({"getwindowgeometry", "--shell", windowId});
    if (shell.exitCode != 0) {
        return std::nullopt;
    }
    WindowGeometry geometry{windowId};
    for (const std::string& line : Lines(shell.out)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, equals);
        // "X=-20" gives -20, a window partly off the left edge. WINDOW and SCREEN pass through
        // here too but match no branch below.
        const int value = std::atoi(line.c_str() + equals + 1);
        if (name == "X") {
            geometry.x = value;
        } else if (name == "Y") {
            geometry.y = value;
        } else if (name == "WIDTH") {
            geometry.width = value;
        } else if (name == "HEIGHT") {
            geometry.height = value;
        }
    }
    return geometry;
}

bool XSession::WaitUntilGone(const std::string& namePattern,
                             std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!VisibleWindows(namePattern).empty()) {
        // The deadline is tested only after a search that still found a window, so a timeout of
        // zero still looks once, and the wait can overrun by the length of a search.
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    return true;
}

void XSession::MoveTo(int x, int y) const {
    // No --sync, as for Click.
    Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
}

void XSession::Click(int x, int y, int button) const {
    // No --sync: it waits for a movement that never comes when the pointer is already there.
    // The server handles the move and the click in the order they were sent anyway.
    Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void XSession::Drag(int fromX, int fromY, int toX, int toY) const {
    // One xdotool process runs the steps in the order given, so the button goes down at the first
    // point and comes up at the second.
    Xdotool({"mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", "1",
             "mousemove", std::to_string(toX), std::to_string(toY), "mouseup", "1"});
}

void XSession::Key(const std::string& windowId, const std::string& key) const {
    // The key goes to whichever window has the focus, so --sync waits for the focus to arrive
    // before it is typed.
    Xdotool({"windowfocus", "--sync", windowId, "key", key});
}

bool XSession::Screenshot(const std::string& path) const {
    return Run(TORVIK_E2E_X11, {"grab", path}).exitCode == 0;
}

bool XSession::WaitForTray(std::chrono::seconds timeout) const {
    // The process gets 5 s more than the helper's own wait, so the helper can report that no tray
    // came: for 10 s it gives up at 10 s, before the limit of 15 s.
    return Run(TORVIK_E2E_X11, {"wait-tray", std::to_string(timeout.count())}, timeout + 5s)
               .exitCode == 0;
}

} // namespace torvik::test
