#pragma once

// The front window of a wlroots compositor (sway, Hyprland, labwc, Wayfire): the foreign-toplevel
// protocol gives a handle per window with its app id and its state, "activated" for the one with
// the keyboard focus.
//
// A Wayland connection of its own, read through a QSocketNotifier; each state change arrives as
// an event, so nothing is asked and nothing waited for on the way to the signal. Windows carry no
// pid here: this program's own window is known by its app id (the desktop file name Qt gives its
// windows, or on Xwayland their X11 class). It also serves a program running on Xwayland, which
// the X server would tell only about the X11 programs' windows.

#include "platform/activewindow/ActiveWindowWatcher.h"

#include <memory>

struct zwlr_foreign_toplevel_handle_v1;

namespace torvik {

class WlrootsActiveWindowWatcher final : public ActiveWindowWatcher {
    Q_OBJECT
public:
    // On the compositor of $WAYLAND_DISPLAY; null when it cannot be reached (*reached false) or
    // offers no foreign-toplevel manager (*reached true). Waits once for the compositor's list of
    // globals.
    static std::unique_ptr<WlrootsActiveWindowWatcher> Connect(QObject* parent, bool* reached);
    ~WlrootsActiveWindowWatcher() override;

    // The windows the compositor listed; asks it nothing.
    std::vector<OpenApplication> OpenApplications() const override;

private:
    struct Connection;
    struct Toplevel;

    WlrootsActiveWindowWatcher(std::unique_ptr<Connection> connection, QObject* parent);

    void ReadEvents();
    void OnDone(Toplevel& toplevel);
    void OnClosed(Toplevel& toplevel);
    void AddToplevel(zwlr_foreign_toplevel_handle_v1* handle);
    ActiveWindow WindowOf(const Toplevel& toplevel) const;

    std::unique_ptr<Connection> connection_;
};

} // namespace torvik
