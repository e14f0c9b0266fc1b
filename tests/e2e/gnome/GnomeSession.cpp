/*
 * Builds a private GNOME desktop for one test and drives it from outside. The constructor lays out
 * the home folder, then starts the two buses, writes the settings, starts the shell and last the
 * input helper; each step needs the ones before it, and a failure ends the construction there.
 * After that the methods work by running short-lived helpers: gsettings for settings, and the
 * TORVIK_E2E_GNOME program for JavaScript, screenshots, pointer and keys. Window queries and
 * activation go through Eval(), whose JSON answer is parsed here.
 */
#include "GnomeSession.h"

#include "../Watching.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace torvik::test {

using namespace std::chrono_literals;

namespace {

constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kGsettings = "/usr/bin/gsettings";
constexpr const char* kWaylandDisplay = "wayland-gnome";
// Serves as the folder's name under TORVIK_E2E_GNOME_HARNESS and, through the constructor's loop,
// as the uuid the shell is told to enable.
constexpr const char* kHarnessExtension = "torvik-test-harness@torvik.github.io";
// The shell is ready in about a second alone; under a full parallel test run far later.
constexpr auto kStartWait = 30s;

// The programs' windows: the shell's own X11 window for its services is override-redirect.
constexpr const char* kWindowList =
    "global.get_window_actors().map(a => a.meta_window).filter(w => !w.is_override_redirect())"
    ".map(w => { const r = w.get_frame_rect(); return {id: w.get_id(),"
    " wmClass: w.get_wm_class() ?? '', title: w.get_title() ?? '',"
    " x11: w.get_client_type() === 1, x: r.x, y: r.y, width: r.width, height: r.height,"
    " focused: w.has_focus(), minimized: w.minimized,"
    " urgent: w.demands_attention || w.urgent}; })";
// Startup is complete once the harness extension runs (Eval answers) and has left the overview.
constexpr const char* kReady = "!Main.layoutManager._startingUp && !Main.overview.visible";

// A gsettings list of strings: ['a', 'b'].
std::string StringList(const std::vector<std::string>& items) {
    // The opening bracket counts as one character, so a size above 1 means an item is already in:
    // "a" and "b" grow "[" to "['a'" and then to "['a', 'b'". Items are not escaped, so none may
    // hold a single quote. The spacing matters too, because Set() compares this text with what
    // gsettings prints.
    std::string list = "[";
    for (const std::string& item : items) {
        list += (list.size() > 1 ? ", '" : "'") + item + "'";
    }
    return list + "]";
}

} // namespace

bool GnomeSession::Available() {
    return ::access(kGnomeShell, X_OK) == 0 && ::access(kDbusDaemon, X_OK) == 0 &&
           ::access(kGsettings, X_OK) == 0;
}

GnomeSession::GnomeSession(const std::string& folder, int width, int height,
                           std::vector<std::string> environment,
                           const std::vector<std::string>& extensions)
    : HeadlessSession(folder, std::move(environment)) {
    namespace fs = std::filesystem;
    const fs::path shellData = fs::path(DataHome()) / "gnome-shell";
    // The recursive copy below creates each extension's own folder but not the parents of it, so
    // these must exist first.
    fs::create_directories(shellData / "extensions");
    fs::create_directories(ConfigHome());
    // Without it the shell's first start tells in a notification that the screen lock is missing.
    std::ofstream(shellData / "lock-warning-shown");
    std::vector<std::string> uuids;
    // The harness always comes first, so the list of enabled extensions is never empty, even when
    // the caller gives none.
    std::vector<fs::path> sources{fs::path(TORVIK_E2E_GNOME_HARNESS) / kHarnessExtension};
    sources.insert(sources.end(), extensions.begin(), extensions.end());
    for (const fs::path& source : sources) {
        // The uuid is the last part of the path, so a source path must not end in a slash: its
        // filename would be empty.
        const std::string uuid = source.filename().string();
        fs::copy(source, shellData / "extensions" / uuid, fs::copy_options::recursive);
        uuids.push_back(uuid);
    }
    HandOver();
    // The bus addresses name the sockets that StartBus() creates below; the names in both places
    // must stay the same.
    for (const std::string& setting : std::vector<std::string>{
             "HOME=" + Home(), "XDG_DATA_HOME=" + DataHome(), "XDG_CONFIG_HOME=" + ConfigHome(),
             "XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland",
             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_ + "/session-bus",
             "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + folder_ + "/system-bus"}) {
        environment_.push_back(setting);
    }
    if (!StartBus(sessionBus_, "session-bus") || !StartBus(systemBus_, "system-bus")) {
        return;
    }
    // A pointer moved into the top left corner would open the overview, and notifications
    // (the harness's unsafe mode gives one) would drop over the windows.
    if (!Set("org.gnome.desktop.interface", "enable-hot-corners", "false") ||
        !Set("org.gnome.desktop.notifications", "show-banners", "false") ||
        !Set("org.gnome.shell", "enabled-extensions", StringList(uuids))) {
        return;
    }
    // Started only after the settings are in place, so that it finds its extensions enabled from
    // the start. A width of 1280 and a height of 720 give the monitor "1280x720".
    shell_ = Start(kGnomeShell,
                   {"--headless", "--wayland", "--virtual-monitor",
                    std::to_string(width) + "x" + std::to_string(height), "--wayland-display",
                    kWaylandDisplay},
                   folder_ + "/gnome-shell.log");
    // An Eval() that fails while the shell is still starting gives no value, which is unequal to
    // "true", so the wait goes on. A shell that has ended stops the wait at once instead of using
    // up the 30 s.
    running_ = WaitUntil([&] { return Eval(kReady) == "true" || !shell_->Running(); }, kStartWait);
    // The wait also succeeds when the shell ended, so this tells the two outcomes apart.
    running_ = running_ && shell_->Running();
    if (!running_) {
        return;
    }
    environment_.push_back(std::string("WAYLAND_DISPLAY=") + kWaylandDisplay);
    // Xwayland takes the lowest free display number, and its clients need mutter's cookie.
    for (const char* name : {"DISPLAY", "XAUTHORITY"}) {
        // Read from the shell because the display number is known only once it runs. An unset
        // variable comes back empty and counts as a failed start.
        const std::string value = ShellEnvironment(name);
        if (value.empty()) {
            running_ = false;
            return;
        }
        environment_.push_back(name + ("=" + value));
    }
    // The helper is given this path and the wait below takes its appearance as the sign that the
    // input is held. The process stays in input_ until the destructor.
    const std::string held = folder_ + "/input-held";
    input_ = Start(TORVIK_E2E_GNOME, {"hold", held}, folder_ + "/input.log");
    running_ = WaitForPath(held, kStartWait);
}

// Takes things down in the reverse of the order in which the constructor started them, so the
// shell still has its buses while it ends.
GnomeSession::~GnomeSession() {
    // The buses last: the services they started end with them.
    input_.reset();
    shell_.reset();
    systemBus_.reset();
    sessionBus_.reset();
}

bool GnomeSession::StartBus(std::unique_ptr<BackgroundProcess>& bus, const std::string& name) {
    // The session bus's settings serve for the system bus too: no service is started on it.
    bus =
        Start(kDbusDaemon, {"--session", "--nofork", "--address=unix:path=" + folder_ + "/" + name},
              folder_ + "/" + name + ".log");
    return WaitForPath(folder_ + "/" + name, kStartWait);
}

bool GnomeSession::Set(const std::string& schema, const std::string& key,
                       const std::string& value) const {
    // A zero exit code is not enough: the value is read back until it matches. It must therefore
    // be written exactly as gsettings prints it, so a string needs its single quotes.
    return Run(kGsettings, {"set", schema, key, value}).exitCode == 0 &&
           WaitUntil([&] { return Setting(schema, key) == value; }, kStartWait);
}

std::string GnomeSession::Setting(const std::string& schema, const std::string& key) const {
    const ProcessResult get = Run(kGsettings, {"get", schema, key});
    std::string value = get.exitCode == 0 ? get.out : std::string();
    // gsettings ends its output with a newline: "false\n" becomes "false". The quotes around a
    // string value stay.
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

std::string GnomeSession::Log() const {
    return Tail(folder_ + "/gnome-shell.log", 0);
}

std::optional<std::string> GnomeSession::Eval(const std::string& code) const {
    ProcessResult eval = Run(TORVIK_E2E_GNOME, {"eval", code});
    if (eval.exitCode != 0) {
        return std::nullopt;
    }
    // Without the trailing newline callers can compare the JSON directly, as the constructor does
    // with "true".
    while (!eval.out.empty() && eval.out.back() == '\n') {
        eval.out.pop_back();
    }
    return eval.out;
}

std::string GnomeSession::EvalString(const std::string& code) const {
    const std::optional<std::string> value = Eval(code);
    // The brackets turn a lone JSON value into an array, which the document parser accepts: "abc"
    // in quotes becomes ["abc"], and element 0 is abc. No answer gives [], and then element 0 is
    // undefined and ends as an empty string, as do null and numbers.
    return QJsonDocument::fromJson(QByteArray::fromStdString("[" + value.value_or("") + "]"))
        .array()
        .at(0)
        .toString()
        .toStdString();
}

std::string GnomeSession::ShellEnvironment(const std::string& name) const {
    return EvalString("imports.gi.GLib.getenv('" + name + "')");
}

std::vector<GnomeWindow> GnomeSession::Windows() const {
    // A failed Eval() parses as an empty document, so it looks the same as a desktop without
    // windows.
    const QJsonArray list =
        QJsonDocument::fromJson(QByteArray::fromStdString(Eval(kWindowList).value_or(""))).array();
    std::vector<GnomeWindow> windows;
    for (const QJsonValue each : list) {
        const QJsonObject window = each.toObject();
        // The values are positional and must follow the order of GnomeWindow's fields; the keys
        // must match those in kWindowList. A missing key gives 0, false or an empty string.
        windows.push_back(
            {window.value("id").toInteger(), window.value("wmClass").toString().toStdString(),
             window.value("title").toString().toStdString(), window.value("x11").toBool(),
             window.value("x").toInt(), window.value("y").toInt(), window.value("width").toInt(),
             window.value("height").toInt(), window.value("focused").toBool(),
             window.value("minimized").toBool(), window.value("urgent").toBool()});
    }
    return windows;
}

std::optional<GnomeWindow> GnomeSession::WaitForWindow(const std::string& name,
                                                       std::chrono::milliseconds timeout) const {
    return WaitForFirst<GnomeWindow>([this] { return Windows(); },
                                     [&](const GnomeWindow& window) {
                                         // Activate() repeats this rule in JavaScript; change both
                                         // together.
                                         return window.x11 ? window.title == name
                                                           : window.wmClass == name;
                                     },
                                     timeout);
}

// The time is taken inside the shell just before the activation, so the time the helper needs to
// start and answer does not blur it. The name goes in as a JSON string, which escapes quotes: the
// array ["a"] loses its first and last character and leaves "a".
std::optional<std::chrono::steady_clock::time_point>
GnomeSession::Activate(const std::string& name) const {
    // The shell stamps the moment on the wall clock, in microseconds.
    const QString code =
        QString("(name => { const w = global.display.list_all_windows().find(w =>"
                " w.get_client_type() === 1 ? w.get_title() === name : w.get_wm_class() === name);"
                " if (!w) return 0; const now = imports.gi.GLib.get_real_time();"
                " Main.activateWindow(w, global.get_current_time()); return now; })(%1)")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromStdString(name)})
                                       .toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1));
    // A missing window, a failed Eval() and an answer that is no number all end as 0 here, and so
    // as no value.
    const long long stamp = std::atoll(Eval(code.toStdString()).value_or("0").c_str());
    if (stamp <= 0) {
        return std::nullopt;
    }
    return SteadyTimeOf(std::chrono::system_clock::time_point(std::chrono::microseconds(stamp)));
}

std::string GnomeSession::LaunchToken(const std::string& path) const {
    // The shell's launch context stamps the start with the time now: a start after the user's
    // last input, which mutter lets activate a window.
    return EvalString(
        "global.create_app_launch_context(global.display.get_current_time_roundtrip(), -1)"
        ".get_startup_notify_id(imports.gi.Gio.DesktopAppInfo.new_from_filename('" +
        path + "'), [])");
}

std::string GnomeSession::Screenshot() const {
    // The shell writes the file itself, as the session's user.
    const std::string file = folder_ + "/screenshot.png";
    // An older picture must not be left to pass for the new one; removing a file that does not
    // exist is no error.
    std::filesystem::remove(file);
    if (Run(TORVIK_E2E_GNOME, {"screenshot", file}).exitCode != 0) {
        return {};
    }
    std::ifstream png(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
}

ProcessResult GnomeSession::Click(int x, int y) const {
    return Run(TORVIK_E2E_GNOME, {"click", std::to_string(x), std::to_string(y)});
}

ProcessResult GnomeSession::MovePointer(int x, int y) const {
    return Run(TORVIK_E2E_GNOME, {"move", std::to_string(x), std::to_string(y)});
}

ProcessResult GnomeSession::Drag(int x, int y, int toX, int toY) const {
    return Run(TORVIK_E2E_GNOME, {"drag", std::to_string(x), std::to_string(y), std::to_string(toX),
                                  std::to_string(toY)});
}

// All keys go to the helper in one run, as hexadecimal without a prefix: 0xffe3 and 0x6d become
// "key ffe3 6d".
ProcessResult GnomeSession::Keys(const std::vector<unsigned>& keysyms) const {
    std::vector<std::string> args{"key"};
    for (const unsigned keysym : keysyms) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", keysym);
        args.emplace_back(hex);
    }
    return Run(TORVIK_E2E_GNOME, args);
}

} // namespace torvik::test
