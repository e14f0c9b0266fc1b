/*
 * Runs a private sway for one test and drives it from outside through helper programs: swaymsg for
 * the window tree and commands, grim for pictures, a virtual pointer for the mouse. The
 * constructor works in a fixed order: config, sway, its sockets, a first answer, the held pointer
 * and, when asked, Xwayland's display. On the way it adds to environment_ what clients need to
 * find the compositor. A step that fails leaves running_ false and skips those after it.
 */
#include "SwaySession.h"

#include "../Watching.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <fstream>
#include <unistd.h>

namespace torvik::test {

using namespace std::chrono_literals;

namespace {

constexpr const char* kSwaymsg = "/usr/bin/swaymsg";
constexpr const char* kGrim = "/usr/bin/grim";
constexpr auto kStartWait = 15s;

// Windows are the leaves of the tree that belong to a program (have a pid); tiled or floating.
void CollectWindows(const QJsonObject& node, std::vector<SwayWindow>& windows) {
    // Windows that sway is not showing, such as those on a workspace out of view, are left out.
    if (node.contains("pid") && node.value("visible").toBool()) {
        const QJsonObject rect = node.value("rect").toObject();
        // The values fill SwayWindow by position, so their order has to follow its fields. An X11
        // window's app_id is null in the JSON, which becomes an empty string.
        windows.push_back(
            {node.value("id").toInteger(), node.value("app_id").toString().toStdString(),
             node.value("name").toString().toStdString(), rect.value("x").toInt(),
             rect.value("y").toInt(), rect.value("width").toInt(), rect.value("height").toInt(),
             node.value("focused").toBool(), node.value("urgent").toBool()});
    }
    // Floating windows are kept in a list of their own, and the session's config makes windows
    // float. A node without such a list gives an empty array, which ends the recursion.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(children).toArray()) {
            CollectWindows(child.toObject(), windows);
        }
    }
}

} // namespace

bool SwaySession::Available() {
    return ::access(kSway, X_OK) == 0 && ::access(kGrim, X_OK) == 0;
}

SwaySession::SwaySession(const std::string& folder, int width, int height, bool xwayland,
                         std::vector<std::string> environment)
    : HeadlessSession(folder, std::move(environment)), width_(width), height_(height) {
    // Every window floats: it keeps the size it asks for, as on a desktop, instead of filling
    // a tile.
    std::ofstream(folder_ + "/sway.config")
        << "output * mode " << width << "x" << height << " position 0 0\n"
        << "xwayland " << (xwayland ? "enable" : "disable") << "\n"
        << "default_border none\n"
           "default_floating_border none\n"
           "focus_follows_mouse no\n"
           // A window activated with a valid token comes forward, as on GNOME and KDE Plasma
           // (sway's own default only marks it urgent).
           "focus_on_window_activation focus\n"
           "for_window [app_id=\".*\"] floating enable\n"
           "for_window [class=\".*\"] floating enable\n";
    HandOver();
    // A copy, so that the settings below reach sway alone and not the programs that get
    // environment_.
    std::vector<std::string> swayEnvironment = environment_;
    // No screen, GPU or input device is needed: wlroots makes a virtual output, draws on the CPU
    // and accepts having no input devices.
    for (const char* setting :
         {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"}) {
        swayEnvironment.push_back(setting);
    }
    sway_ =
        StartWith(swayEnvironment, kSway, {"-c", folder_ + "/sway.config"}, folder_ + "/sway.log");

    std::string wayland, ipc;
    // Ends early when sway exits, so a failed start does not take the whole kStartWait.
    running_ = WaitUntil(
        [&] {
            wayland = FindInRuntime("wayland-", ".lock");
            ipc = FindInRuntime("sway-ipc.", ".lock");
            return (!wayland.empty() && !ipc.empty()) || !sway_->Running();
        },
        kStartWait);
    // The wait also succeeds when sway has died, so only a sway still running counts.
    running_ = running_ && sway_->Running();
    if (!running_) {
        return;
    }
    environment_.push_back("WAYLAND_DISPLAY=" + wayland);
    environment_.push_back("SWAYSOCK=" + Runtime() + "/" + ipc);
    // A socket can exist before sway serves it; an answered request shows that it does.
    running_ = WaitUntil(
        [&] {
            return Run(kSwaymsg, {"-t", "get_version"}).exitCode == 0;
        },
        kStartWait);
    if (!running_) {
        return;
    }
    // Held for the whole session: programs then keep their pointer while clicks come and go.
    pointer_ = Start(TORVIK_E2E_POINTER, {"hold"});
    // The helper connects in its own time, so the session counts as running only once sway lists
    // its pointer.
    const auto pointerAdded = [&] {
        return Contains(Run(kSwaymsg, {"-t", "get_inputs"}).out, "\"pointer\"");
    };
    running_ = WaitUntil(pointerAdded, kStartWait);
    if (running_ && xwayland) {
        // Xwayland starts when the first X11 program connects; sway's own environment holds
        // the display it listens on.
        const std::string displayFile = folder_ + "/display";
        // sway runs this through a shell and does not wait for it. The shell creates the file
        // before printenv writes to it, so the wait below is for a line and not for the file.
        Run(kSwaymsg, {"exec", "printenv DISPLAY > " + displayFile});
        running_ = WaitUntil([&] { return !ReadLines(displayFile).empty(); }, kStartWait);
        if (running_) {
            environment_.push_back("DISPLAY=" + ReadLines(displayFile).front());
        }
    }
}

// Members are destroyed in reverse order of declaration: the pointer's process first, then sway's.
SwaySession::~SwaySession() = default;

std::string SwaySession::Log() const {
    return Tail(folder_ + "/sway.log", 0);
}

// When swaymsg prints no valid JSON the object is empty, and Windows() then returns no windows.
QJsonObject SwaySession::Tree() const {
    const ProcessResult tree = Run(kSwaymsg, {"-t", "get_tree"});
    return QJsonDocument::fromJson(QByteArray::fromStdString(tree.out)).object();
}

std::vector<SwayWindow> SwaySession::Windows() const {
    std::vector<SwayWindow> windows;
    CollectWindows(Tree(), windows);
    return windows;
}

std::optional<SwayWindow> SwaySession::WaitForWindow(const std::string& name,
                                                     std::chrono::milliseconds timeout) const {
    return WaitForFirst<SwayWindow>([this] { return Windows(); },
                                    [&](const SwayWindow& window) {
                                        // A title counts only where there is no app id: a Wayland
                                        // window that merely has this title is not taken for the
                                        // one sought.
                                        return window.appId == name ||
                                               (window.appId.empty() && window.title == name);
                                    },
                                    timeout);
}

std::string SwaySession::Screenshot() const {
    // With "-" grim writes the PNG to its standard output instead of a file.
    const ProcessResult grim = Run(kGrim, {"-"});
    return grim.exitCode == 0 ? grim.out : std::string();
}

ProcessResult SwaySession::Click(int x, int y) const {
    return Run(TORVIK_E2E_POINTER, {"click", std::to_string(x), std::to_string(y),
                                    std::to_string(width_), std::to_string(height_)});
}

ProcessResult SwaySession::Drag(int x, int y, int toX, int toY) const {
    return Run(TORVIK_E2E_POINTER,
               {"drag", std::to_string(x), std::to_string(y), std::to_string(toX),
                std::to_string(toY), std::to_string(width_), std::to_string(height_)});
}

ProcessResult SwaySession::MovePointer(int x, int y) const {
    return Run(TORVIK_E2E_POINTER, {"move", std::to_string(x), std::to_string(y),
                                    std::to_string(width_), std::to_string(height_)});
}

ProcessResult SwaySession::SwayCommand(const std::string& command) const {
    return Run(kSwaymsg, {command});
}

} // namespace torvik::test
