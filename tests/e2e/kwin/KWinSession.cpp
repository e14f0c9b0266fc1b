/*
 * Starts a private session bus and then a headless KWin on it, and asks KWin about its windows by
 * loading small scripts over D-Bus. The environment grows as each stage comes up, so a program
 * gets only the variables known when it is started. A script's answers come back through KWin's
 * log: each line carries the script's own tag, and RunScript polls the file until the closing line
 * appears. Windows() and Activate() are built on that path, and WaitForWindow() on Windows().
 * KWin's process is declared after the bus's, so it is destroyed first.
 */
#include "KWinSession.h"

#include "../Watching.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace torvik::test {

using namespace std::chrono_literals;

namespace {

constexpr const char* kKWin = "/usr/bin/kwin_wayland";
constexpr const char* kQdbus = "/usr/lib/qt5/bin/qdbus";
constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kEnv = "/usr/bin/env";
constexpr const char* kWaylandSocket = "wayland-0"; // in the session's own runtime folder
constexpr auto kStartWait = 15s;
constexpr auto kScriptWait = 5s;
// What KWin puts before each line a script prints.
constexpr const char* kPrinted = "js: ";

// The lines of a test's script: it hands report() what the test reads back, and ends with "end".
// KWin 5's names.
constexpr const char* kScriptFrame = R"js(
var tag = "%TAG% ";
function report(text) { print(tag + text); }
function named(w, name) {
    return String(w.resourceClass).toLowerCase() == name.toLowerCase() || w.caption == name;
}
var windows = workspace.clientList();
%BODY%
report("end");
)js";

// Replaces the first occurrence only, and returns the text unchanged when the mark is not in it.
std::string Replaced(std::string text, const std::string& mark, const std::string& by) {
    const std::size_t at = text.find(mark);
    return at == std::string::npos ? text : text.replace(at, mark.size(), by);
}

// An empty field between two tabs is kept, but one after the last tab is dropped: "a\t\tb" gives
// three fields, "a\tb\t" gives two.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) {
        fields.push_back(field);
    }
    return fields;
}

// A test's own names only: no quote or backslash to escape.
std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}

} // namespace

bool KWinSession::Available() {
    // KWin need only be readable, since a copy of it is what runs; the other two are run in place.
    return ::access(kKWin, R_OK) == 0 && ::access(kQdbus, X_OK) == 0 &&
           ::access(kDbusDaemon, X_OK) == 0;
}

KWinSession::KWinSession(const std::string& folder, int width, int height,
                         std::vector<std::string> environment)
    : folder_(folder), environment_(std::move(environment)) {
    // KWin puts its Wayland socket in this folder, so it must exist before KWin starts. The XDG
    // rules ask for access by its owner alone.
    const std::string runtime = folder_ + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    environment_.push_back("XDG_RUNTIME_DIR=" + runtime);
    const std::string busSocket = folder_ + "/bus";
    bus_ = std::make_unique<BackgroundProcess>(
        kDbusDaemon,
        std::vector<std::string>{"--session", "--nofork", "--nopidfile",
                                 "--address=unix:path=" + busSocket},
        folder_ + "/bus.log");
    if (!WaitForPath(busSocket, kStartWait)) {
        return;
    }
    environment_.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + busSocket);

    // Debian's binary carries a file capability (cap_sys_resource) that a sandbox may refuse to
    // grant, and then the kernel refuses to run it: a copy carries none.
    const std::string kwin = folder_ + "/kwin_wayland";
    std::error_code error;
    // copy_file refuses to overwrite, so each session needs a folder without an earlier copy. The
    // execute permission is copied along with the contents.
    std::filesystem::copy_file(kKWin, kwin, error);
    if (error) {
        // Written to KWin's own log so that Log() shows the reason.
        std::ofstream(folder_ + "/kwin.log") << "cannot copy " << kKWin << ": " << error.message();
        return;
    }
    // The programs KWin starts once Wayland and Xwayland are up get its environment: one
    // writes down the display Xwayland took.
    const std::string displayFile = folder_ + "/display";
    kwin_ = Start(kwin,
                  {"--virtual", "--width", std::to_string(width), "--height",
                   std::to_string(height), "--socket", kWaylandSocket, "--xwayland",
                   "/bin/sh -c 'printenv DISPLAY > " + displayFile + "'"},
                  folder_ + "/kwin.log");
    // A KWin that exits ends the wait at once instead of after 15 s, and the second Running() call
    // tells that case from success. When this is true the display file has a line, which front()
    // below relies on.
    running_ = WaitUntil([&] { return !ReadLines(displayFile).empty() || !kwin_->Running(); },
                         kStartWait) &&
               kwin_->Running();
    if (!running_) {
        return;
    }
    // For the programs started from here on; KWin itself was started without these two.
    environment_.push_back(std::string("WAYLAND_DISPLAY=") + kWaylandSocket);
    environment_.push_back("DISPLAY=" + ReadLines(displayFile).front());
    // KWin takes its scripts once its workspace is up.
    running_ = WaitUntil(
        [&] {
            // Only the exit code counts: the answer that no such script is loaded still proves
            // that the interface responds.
            return Scripting({"isScriptLoaded", "none"}).exitCode == 0;
        },
        kStartWait);
}

// KWin goes before its bus.
KWinSession::~KWinSession() = default;

std::string KWinSession::Log() const {
    return Tail(folder_ + "/bus.log", 0) + Tail(folder_ + "/kwin.log", 0);
}

ProcessResult KWinSession::Run(const std::string& program, const std::vector<std::string>& args,
                               std::chrono::seconds timeout) const {
    return RunProcess(kEnv, OnlyEnvironment(environment_, program, args), timeout);
}

std::unique_ptr<BackgroundProcess> KWinSession::Start(const std::string& program,
                                                      const std::vector<std::string>& args,
                                                      const std::string& errorFile) const {
    return std::make_unique<BackgroundProcess>(kEnv, OnlyEnvironment(environment_, program, args),
                                               errorFile);
}

ProcessResult KWinSession::Scripting(const std::vector<std::string>& call) const {
    // The call must hold at least the method: {"loadScript", path, name} becomes
    // org.kde.kwin.Scripting.loadScript followed by the path and the name.
    std::vector<std::string> args{"org.kde.KWin", "/Scripting",
                                  "org.kde.kwin.Scripting." + call.front()};
    args.insert(args.end(), call.begin() + 1, call.end());
    return Run(kQdbus, args);
}

std::vector<std::string> KWinSession::RunScript(const std::string& body) const {
    // The log keeps the output of earlier scripts, so a number used twice would bring back old
    // lines as new answers.
    const std::string name = "torvik-test-" + std::to_string(++scripts_);
    const std::string path = folder_ + "/" + name + ".js";
    std::ofstream(path) << Replaced(Replaced(kScriptFrame, "%TAG%", name), "%BODY%", body);
    if (Scripting({"loadScript", path, name}).exitCode != 0 || Scripting({"start"}).exitCode != 0) {
        return {};
    }
    // The closing space keeps "torvik-test-1" from also matching the lines of "torvik-test-12".
    const std::string tag = kPrinted + name + " ";
    std::vector<std::string> reported;
    const bool ended = WaitUntil(
        [&] {
            // Each poll reads the log from its start, so lines gathered by the previous poll would
            // otherwise appear twice.
            reported.clear();
            for (const std::string& line : ReadLines(folder_ + "/kwin.log")) {
                if (line.starts_with(tag)) {
                    reported.push_back(line.substr(tag.size()));
                }
            }
            return !reported.empty() && reported.back() == "end";
        },
        kScriptWait);
    // Done before the result is checked, so a script that ran out of time is unloaded too.
    Scripting({"unloadScript", name});
    if (!ended) {
        return {};
    }
    // Only the body's own lines are returned. A body that reported nothing gives an empty list,
    // just like a failed run, so callers cannot tell the two apart.
    reported.pop_back();
    return reported;
}

std::vector<KWinWindow> KWinSession::Windows() const {
    std::vector<KWinWindow> windows;
    for (const std::string& line : RunScript(R"js(
for (var i = 0; i < windows.length; ++i) {
    var w = windows[i];
    report([w.resourceClass, w.pid, w === workspace.activeClient, w.demandsAttention, w.caption]
        .join("\t"));
}
)js")) {
        const std::vector<std::string> fields = Fields(line);
        // The caption comes last because it may be empty: "kate\t812\ttrue\tfalse\t" splits into
        // four fields and is still a window. A caption with a tab in it is cut at the tab.
        if (fields.size() >= 4) {
            windows.push_back({fields[0], fields.size() > 4 ? fields[4] : std::string(),
                               std::stol(fields[1]), fields[2] == "true", fields[3] == "true"});
        }
    }
    return windows;
}

std::optional<KWinWindow> KWinSession::WaitForWindow(const std::string& name,
                                                     std::chrono::milliseconds timeout) const {
    // Both comparisons are exact, unlike named() in the script frame, which ignores case in the
    // class. Every look at the windows loads, runs and unloads a whole script.
    return WaitForFirst<KWinWindow>([this] { return Windows(); },
                                    [&](const KWinWindow& window) {
                                        return window.caption == name ||
                                               window.resourceClass == name;
                                    },
                                    timeout);
}

std::optional<std::chrono::steady_clock::time_point>
KWinSession::Activate(const std::string& name) const {
    // The script stamps the moment on the wall clock (all a script has), in milliseconds.
    const std::vector<std::string> reported = RunScript("var wanted = " + Quoted(name) + R"js(;
for (var i = 0; i < windows.length; ++i) {
    if (named(windows[i], wanted)) {
        report(Date.now());
        workspace.activeClient = windows[i];
        break;
    }
}
)js");
    // The loop stops at its first match, so a window found means exactly one line. The time is
    // taken just before the window is made active, so a delay measured from it includes the
    // activation.
    if (reported.size() != 1) {
        return std::nullopt;
    }
    // Date.now() and system_clock both count from the Unix epoch, so the milliseconds carry over
    // unchanged before the move to the steady clock.
    return SteadyTimeOf(std::chrono::system_clock::time_point(
        std::chrono::milliseconds(std::stoll(reported.front()))));
}

bool KWinSession::ScriptLoaded(const std::string& pluginName) const {
    // Reads the printed answer, because the call also succeeds when the answer is false.
    return Contains(Scripting({"isScriptLoaded", pluginName}).out, "true");
}

} // namespace torvik::test
