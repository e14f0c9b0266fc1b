// The doctor's checks of the desktop session, as the program would find it there.

#include "DoctorChecks.h"
#include "platform/activewindow/ActiveWindowWatcher.h"
#include "platform/activewindow/DBusAnswer.h"
#include "platform/activewindow/GnomeShellExtension.h"
#include "platform/activewindow/ProcessProgram.h"
#include "platform/activewindow/SocketPeer.h"
#include "platform/activewindow/WlrootsActiveWindowWatcher.h"
#include "platform/activewindow/X11Connection.h"
#include "platform/services/PointerSettingsBackend.h"

#include <QDBusMessage>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace torvikctl {

namespace {

// The bus's answer to one of its own methods on name; nullopt without an answer in time.
std::optional<QVariant> AskBus(QDBusConnection& bus, const char* method, const QString& name) {
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    const QDBusMessage answer =
        bus.call(torvik::BusCall(method, name), QDBus::Block, kBusTimeoutMs);
    // An error or a timeout also comes back as a message, only of another type. The test for empty
    // arguments keeps first() below from reading an empty list.
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty()) {
        return std::nullopt;
    }
    return answer.arguments().first();
}

// Keeps three answers apart: owned, not owned, and nullopt when the bus gave no answer.
// CheckProgram reports the last two differently; CheckFrontWindow and CheckTray count both as not
// owned.
std::optional<bool> NameHasOwner(QDBusConnection& bus, const QString& name) {
    const std::optional<QVariant> owned = AskBus(bus, "NameHasOwner", name);
    return owned ? std::optional<bool>(owned->toBool()) : std::nullopt;
}

// What the X server of $DISPLAY tells: whether its window manager names the window in front
// (EWMH's _NET_ACTIVE_WINDOW among _NET_SUPPORTED) and whether a system tray holds the screen's
// tray selection (XEmbed).
struct X11Desktop {
    // While this is false the other two fields say nothing about the desktop, since nobody was
    // asked.
    bool reached = false;
    bool activeWindow = false;
    bool tray = false;
};

// Waits for the server's answer. The 0 (only_if_exists) lets the server create an unknown name, so
// XCB_NONE here means that no reply came, not that the name is new. The reply is allocated by xcb
// and belongs to the caller, hence the free, which accepts a null reply.
xcb_atom_t Atom(xcb_connection_t* x, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// Opens a connection of its own and closes it before returning, so callers get plain values and
// have nothing to release. CheckFrontWindow and CheckTray each make their own call.
X11Desktop LookAtX11() {
    X11Desktop desktop;
    int screenNumber = 0;
    xcb_window_t root = XCB_NONE;
    xcb_connection_t* x = torvik::ConnectToX11(nullptr, root, &screenNumber);
    if (x == nullptr) {
        return desktop;
    }
    desktop.reached = true;
    const xcb_atom_t supported = Atom(x, "_NET_SUPPORTED");
    const xcb_atom_t activeWindow = Atom(x, "_NET_ACTIVE_WINDOW");
    // Offset and length count 32-bit units, so this reads up to 4096 atoms from the start of the
    // list.
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        x, xcb_get_property(x, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    if (property) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property));
        // The length is in bytes: 40 bytes are 10 atoms. A root window without the property gives
        // a reply of length 0, so the search finds nothing and activeWindow stays false.
        const int count = xcb_get_property_value_length(property) / int(sizeof(xcb_atom_t));
        desktop.activeWindow = std::find(atoms, atoms + count, activeWindow) != atoms + count;
        std::free(property);
    }
    // The tray selection has one name per screen: screen 0 asks for _NET_SYSTEM_TRAY_S0.
    const xcb_atom_t traySelection = Atom(x, "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber));
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, traySelection), nullptr);
    // A reply with XCB_NONE as the owner means that no tray holds the selection.
    desktop.tray = owner && owner->owner != XCB_NONE;
    std::free(owner);
    xcb_disconnect(x);
    return desktop;
}

std::string Text(const QString& text) {
    return text.toStdString();
}

// Only a working extension gives Ok; the other states give a warning with the state's text and,
// where the user can do something, a hint. throughXwayland says that Qt runs on xcb inside a
// Wayland session, where X11 still shows the windows of X11 programs.
CheckResult GnomeFrontWindow(QDBusConnection bus, bool throughXwayland) {
    using State = torvik::GnomeExtensionState;
    const torvik::GnomeExtensionStatus status = torvik::GnomeExtensionStatusOf(bus);
    const std::string extension =
        std::string("GNOME Shell, through the program's extension ") + torvik::kGnomeExtensionUuid;
    if (status.state == State::Working) {
        return {"front-window", CheckStatus::Ok, extension + ": working", ""};
    }
    std::string hint;
    switch (status.state) {
    case State::NotInstalled:
    case State::Off:
    case State::Broken:
        hint = "run 'torvikctl switching gnome-extension install', or press \"Set up GNOME\" in "
               "the switching dialog";
        break;
    case State::WaitingForLogin:
        hint = "log out and in again: GNOME Shell reads new extensions when it starts";
        break;
    // NoShell leaves the hint empty; Working has already returned above.
    case State::NoShell:
    case State::Working:
        break;
    }
    return {"front-window", CheckStatus::Warning,
            extension + ": " + Text(torvik::GnomeExtensionStateText(status.state)) +
                (throughXwayland ? "; meanwhile only X11 programs' windows are followed" : ""),
            hint};
}

// A warning without a hint, for sessions whose front window cannot be followed. The text in more
// is appended as it is, so callers start it with a space.
CheckResult Unwatched(torvik::ActiveWindowReach reach, const std::string& more = {}) {
    return {"front-window", CheckStatus::Warning, Text(torvik::ActiveWindowReachText(reach)) + more,
            ""};
}

} // namespace

// Gives Qt's platform name from the environment alone, without connecting to a display. An empty
// string means that no desktop session was found, and the checks below test for it.
QString SessionPlatform() {
    const QString forced = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!forced.isEmpty()) {
        // "wayland;xcb" tries each in turn, "xcb:option" carries options.
        return forced.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    }
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    // With both displays set, the session type decides: "wayland" gives wayland, while "x11" or an
    // unset type gives xcb. Without DISPLAY, WAYLAND_DISPLAY alone is enough.
    if (wayland && (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") || !x11)) {
        return QStringLiteral("wayland");
    }
    return x11 ? QStringLiteral("xcb") : QString();
}

// The kinds with a backend return from inside the switch. Kind::None leaves it, and the code after
// it sorts out why there is no backend: it was asked for, the forced name is unknown, or nothing
// serves this session.
CheckResult CheckPointerSettings(const QString& platform) {
    using Kind = torvik::PointerSettingsChoice::Kind;
    const torvik::PointerSettingsChoice choice = torvik::ChoosePointerSettings(platform);
    // Empty unless the variable made the choice, so the texts below can append it without a test.
    const std::string forced =
        choice.forced ? " (TORVIK_POINTER_SETTINGS=" + Text(choice.value) + ")" : "";
    switch (choice.kind) {
    case Kind::Record:
        return {"pointer-settings", CheckStatus::Ok,
                "recorded into " + Text(choice.recordFile) + forced, ""};
    case Kind::Gsettings:
        return {"pointer-settings", CheckStatus::Ok, "GNOME's settings, through gsettings" + forced,
                ""};
    case Kind::Kde:
        return {"pointer-settings", CheckStatus::Ok,
                "KDE Plasma's kdeglobals and kcminputrc, through kwriteconfig" +
                    std::string(choice.onX11 ? ", and the X server" : "") + forced,
                ""};
    case Kind::X11:
        return {"pointer-settings", CheckStatus::Ok, "the X server's pointer controls" + forced,
                ""};
    case Kind::None:
        break;
    }
    // Has to come before the next test: "none" is forced as well and would otherwise be reported
    // as a name without a backend.
    if (choice.forced && choice.value == QLatin1String("none")) {
        return {"pointer-settings", CheckStatus::Ok,
                "none" + forced + ": the profiles' pointer settings stay with the desktop", ""};
    }
    if (choice.forced) {
        return {"pointer-settings", CheckStatus::Warning,
                "TORVIK_POINTER_SETTINGS=" + Text(choice.value) +
                    " names no backend, so the profiles' pointer settings are not applied",
                "unset it, or set it to gsettings, kde, x11 or none"};
    }
    return {"pointer-settings", CheckStatus::Warning,
            "none serves this session, so the profiles' double-click time, pointer speed, "
            "acceleration and wheel lines are not applied",
            platform.isEmpty() ? "run the program in a desktop session"
                               : "GNOME needs gsettings with its schemas, KDE Plasma "
                                 "kwriteconfig6 or kwriteconfig5"};
}

// In WatchActiveWindows's order, without making a watcher that registers on the session bus or
// loads anything into the compositor.
CheckResult CheckFrontWindow(const QString& platform, QDBusConnection bus) {
    const bool onX11 = platform == QLatin1String("xcb");
    // A prefix, unlike the exact match for xcb, so that variants such as "wayland-egl" count as
    // Wayland.
    const bool onWayland = platform.startsWith(QLatin1String("wayland"));
    if (!onX11 && !onWayland) {
        return Unwatched(torvik::ActiveWindowReach::NoDesktop,
                         platform.isEmpty() ? " (neither WAYLAND_DISPLAY nor DISPLAY is set)"
                                            : " (Qt's platform " + Text(platform) + ")");
    }
    // Connect fills this in, and it is read only at the very end, to tell a compositor that lacks
    // the protocol from one that could not be reached.
    bool compositorReached = false;
    // Also taken when Qt runs on xcb but WAYLAND_DISPLAY is set. There the X server knows only the
    // windows of X11 programs, so the compositor is tried first.
    if (onWayland || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (torvik::CurrentDesktopIs(QStringLiteral("GNOME")) &&
            !torvik::WaylandSocketPath().empty()) {
            // Returns whatever state the extension is in, so GNOME on Wayland never goes on to the
            // X11 test below.
            return GnomeFrontWindow(bus, onX11);
        }
        if (torvik::WlrootsActiveWindowWatcher::Connect(nullptr, &compositorReached)) {
            return {"front-window", CheckStatus::Ok,
                    "the compositor's wlroots foreign-toplevel protocol", ""};
        }
        if (torvik::CurrentDesktopIs(QStringLiteral("KDE"))) {
            // No answer from the bus counts as no KWin. Both outcomes return, so Plasma on Wayland
            // does not go on to the X11 test either.
            if (NameHasOwner(bus, QStringLiteral("org.kde.KWin")).value_or(false)) {
                return {"front-window", CheckStatus::Ok,
                        "a KWin script the program loads (KWin is on the session bus)", ""};
            }
            return {"front-window", CheckStatus::Warning,
                    "KDE Plasma, but KWin is not on the session bus, so the program cannot load "
                    "its script",
                    ""};
        }
    }
    // Reached in a plain X11 session, and on xcb under a Wayland compositor that none of the tests
    // above settled.
    if (onX11) {
        const X11Desktop x11 = LookAtX11();
        if (!x11.reached) {
            return Unwatched(torvik::ActiveWindowReach::NoConnection);
        }
        if (!x11.activeWindow) {
            return {"front-window", CheckStatus::Warning,
                    "the X window manager does not tell which window is in front "
                    "(_NET_ACTIVE_WINDOW)",
                    "automatic switching needs a window manager with EWMH"};
        }
        return {"front-window", CheckStatus::Ok, "the X window manager's _NET_ACTIVE_WINDOW (EWMH)",
                ""};
    }
    // Only Wayland platforms get this far, because the X11 branch returns in each case.
    return Unwatched(compositorReached ? torvik::ActiveWindowReach::WaylandWithoutToplevels
                                       : torvik::ActiveWindowReach::NoConnection);
}

// The session bus is asked first. The X server is asked only on xcb: the && below stops before
// LookAtX11 on other platforms, so no X connection is opened there.
CheckResult CheckTray(const QString& platform, QDBusConnection bus) {
    if (NameHasOwner(bus, QStringLiteral("org.kde.StatusNotifierWatcher")).value_or(false)) {
        return {"tray", CheckStatus::Ok,
                "a StatusNotifier tray (org.kde.StatusNotifierWatcher on the session bus)", ""};
    }
    if (platform == QLatin1String("xcb") && LookAtX11().tray) {
        return {"tray", CheckStatus::Ok, "an X11 system tray (XEmbed)", ""};
    }
    // A missing session bus also ends here, since NameHasOwner then has no answer; the text names
    // it as the cause.
    return {"tray", CheckStatus::Warning,
            std::string(bus.isConnected() ? "no tray" : "no session bus, so no tray") +
                ": Close, OK and Cancel end the program instead of hiding its window",
            torvik::CurrentDesktopIs(QStringLiteral("GNOME"))
                ? "GNOME's AppIndicator extension (gnome-shell-extension-appindicator) adds one"
                : ""};
}

// Asks in steps, because only a definite "no owner" shows that the program is not running. A
// missing bus and a bus that does not answer are reported as such.
CheckResult CheckProgram(QDBusConnection bus) {
    const QString name = QLatin1String(kProgramBusName);
    if (!bus.isConnected()) {
        return {"program", CheckStatus::Warning,
                "no session bus, so whether the program runs cannot be told", ""};
    }
    const std::optional<bool> running = NameHasOwner(bus, name);
    if (!running) {
        return {"program", CheckStatus::Warning, "the session bus did not answer", ""};
    }
    if (!*running) {
        return {"program", CheckStatus::Warning,
                std::string("TORVIK Config is not running (") + kProgramBusName +
                    " is not on the session bus): automatic switching needs it",
                "start torvik"};
    }
    // The program may quit between the two questions, or the bus may not answer the second. The
    // process is then 0 and the result, still Ok, leaves out the pid. With pid 4321 and a known
    // program the text ends in ", pid 4321 (PROGRAM)".
    const std::optional<QVariant> pid = AskBus(bus, "GetConnectionUnixProcessID", name);
    const unsigned process = pid ? pid->toUInt() : 0;
    const std::string program = torvik::ProgramOfProcess(process);
    return {"program", CheckStatus::Ok,
            std::string("running: ") + kProgramBusName + " on the session bus" +
                (process == 0 ? std::string()
                              : ", pid " + std::to_string(process) +
                                    (program.empty() ? "" : " (" + program + ")")),
            ""};
}

} // namespace torvikctl
