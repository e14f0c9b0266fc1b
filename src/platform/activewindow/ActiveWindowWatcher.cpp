#include "platform/activewindow/ActiveWindowWatcher.h"

#include "platform/activewindow/GnomeShellActiveWindowWatcher.h"
#include "platform/activewindow/KWinActiveWindowWatcher.h"
#include "platform/activewindow/SocketPeer.h"
#include "platform/activewindow/WlrootsActiveWindowWatcher.h"
#include "platform/activewindow/X11ActiveWindowWatcher.h"

#include <QGuiApplication>
#include <QProcessEnvironment>

namespace torvik {

namespace {

std::unique_ptr<ActiveWindowWatcher> Unwatched(ActiveWindowReach why, ActiveWindowReach* reach) {
    if (reach != nullptr) {
        *reach = why;
    }
    return nullptr;
}

} // namespace

bool CurrentDesktopIs(const QString& name) {
    // A colon-separated list ("ubuntu:GNOME").
    const QString desktops =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    return desktops.split(QLatin1Char(':')).contains(name, Qt::CaseInsensitive);
}

QString ActiveWindowReachText(ActiveWindowReach reach) {
    switch (reach) {
    case ActiveWindowReach::Watching:
        return {};
    case ActiveWindowReach::WaylandWithoutToplevels:
        return QStringLiteral("This Wayland desktop does not tell programs which window is in "
                              "front: automatic switching works on X11, GNOME, KDE Plasma and "
                              "wlroots desktops (sway, Hyprland, labwc)");
    case ActiveWindowReach::NoConnection:
        return QStringLiteral("The desktop could not be asked which window is in front, so "
                              "automatic switching is off");
    case ActiveWindowReach::WatcherFailed:
        return QStringLiteral("The desktop refused to tell which window is in front, so "
                              "automatic switching is off");
    case ActiveWindowReach::NoDesktop:
        return QStringLiteral("Without a desktop there is no window in front to follow");
    }
    return {};
}

std::unique_ptr<ActiveWindowWatcher> WatchActiveWindows(QObject* parent, ActiveWindowReach* reach) {
    const QString platform = QGuiApplication::platformName();
    const bool onX11 = platform == QLatin1String("xcb");
    const bool onWayland = platform.startsWith(QLatin1String("wayland"));
    if (!onX11 && !onWayland) {
        return Unwatched(ActiveWindowReach::NoDesktop, reach);
    }
    if (reach != nullptr) {
        *reach = ActiveWindowReach::Watching;
    }
    // In a Wayland session the compositor knows every window and Xwayland only the X11
    // programs' ones: the compositor is asked first even when this program runs on Xwayland.
    bool compositorReached = false;
    if (onWayland || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        // GNOME Shell reports through the program's extension. Through Xwayland the X11
        // programs are followed meanwhile, in case the extension is missing.
        const std::string compositorSocket = WaylandSocketPath();
        if (CurrentDesktopIs(QStringLiteral("GNOME")) && !compositorSocket.empty()) {
            return std::make_unique<GnomeShellActiveWindowWatcher>(
                QDBusConnection::sessionBus(), compositorSocket,
                onX11 ? X11ActiveWindowWatcher::Connect(parent) : nullptr, parent);
        }
        if (auto wlroots = WlrootsActiveWindowWatcher::Connect(parent, &compositorReached)) {
            return wlroots;
        }
        // KDE Plasma's KWin tells a loaded script which window is active. Whether KWin takes
        // the script is known later: a refusal comes as the watcher's Failed signal.
        if (CurrentDesktopIs(QStringLiteral("KDE"))) {
            return std::make_unique<KWinActiveWindowWatcher>(QDBusConnection::sessionBus(), parent);
        }
    }
    if (onX11) {
        if (auto x11 = X11ActiveWindowWatcher::Connect(parent)) {
            return x11;
        }
        return Unwatched(ActiveWindowReach::NoConnection, reach);
    }
    if (!compositorReached) {
        return Unwatched(ActiveWindowReach::NoConnection, reach);
    }
    return Unwatched(ActiveWindowReach::WaylandWithoutToplevels, reach);
}

} // namespace torvik
