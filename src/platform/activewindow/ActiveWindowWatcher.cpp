#include "platform/activewindow/ActiveWindowWatcher.h"

#include "platform/activewindow/WlrootsActiveWindowWatcher.h"
#include "platform/activewindow/X11ActiveWindowWatcher.h"

#include <QGuiApplication>
#include <QProcessEnvironment>

namespace torvik {

namespace {

// XDG_CURRENT_DESKTOP is a colon-separated list ("ubuntu:GNOME").
bool DesktopIs(const QString& name) {
    const QString desktops =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    return desktops.split(QLatin1Char(':')).contains(name, Qt::CaseInsensitive);
}

std::unique_ptr<ActiveWindowWatcher> Unwatched(ActiveWindowReach why, ActiveWindowReach* reach) {
    if (reach != nullptr) {
        *reach = why;
    }
    return nullptr;
}

} // namespace

QString ActiveWindowReachText(ActiveWindowReach reach) {
    switch (reach) {
    case ActiveWindowReach::Watching:
        return {};
    case ActiveWindowReach::GnomeWayland:
        return QStringLiteral("GNOME on Wayland does not tell programs which window is in front: "
                              "automatic switching works on X11, KDE Plasma and wlroots desktops "
                              "(sway, Hyprland, labwc)");
    case ActiveWindowReach::WaylandWithoutToplevels:
        return QStringLiteral("This Wayland desktop does not tell programs which window is in "
                              "front: automatic switching works on X11, KDE Plasma and wlroots "
                              "desktops (sway, Hyprland, labwc)");
    case ActiveWindowReach::NoConnection:
        return QStringLiteral("The desktop could not be asked which window is in front, so "
                              "automatic switching is off");
    case ActiveWindowReach::NoDesktop:
        return QStringLiteral("Without a desktop there is no window in front to follow");
    }
    return {};
}

std::unique_ptr<ActiveWindowWatcher> WatchActiveWindows(QObject* parent, ActiveWindowReach* reach) {
    const QString platform = QGuiApplication::platformName();
    std::unique_ptr<ActiveWindowWatcher> watcher;
    if (platform == QLatin1String("xcb")) {
        watcher = X11ActiveWindowWatcher::Connect(parent);
        if (watcher == nullptr) {
            return Unwatched(ActiveWindowReach::NoConnection, reach);
        }
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        bool compositorReached = false;
        watcher = WlrootsActiveWindowWatcher::Connect(parent, &compositorReached);
        // KDE Plasma's KWin tells a loaded script which window is active: its watcher is tried
        // here, when the compositor has no wlroots protocol.
        if (watcher == nullptr) {
            if (!compositorReached) {
                return Unwatched(ActiveWindowReach::NoConnection, reach);
            }
            return Unwatched(DesktopIs(QStringLiteral("GNOME"))
                                 ? ActiveWindowReach::GnomeWayland
                                 : ActiveWindowReach::WaylandWithoutToplevels,
                             reach);
        }
    } else {
        return Unwatched(ActiveWindowReach::NoDesktop, reach);
    }
    if (reach != nullptr) {
        *reach = ActiveWindowReach::Watching;
    }
    return watcher;
}

} // namespace torvik
