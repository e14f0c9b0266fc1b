#pragma once

// Which application's window is in front, as the desktop tells it: the X server's window manager
// through EWMH, a wlroots compositor through its foreign-toplevel protocol, KDE Plasma's KWin
// through a script it runs for the program, GNOME Shell through the program's shell extension.
// Event-driven: a watcher costs nothing while the front window stays where it is.

#include "switching/ApplicationIdentity.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace torvik {

// An application that has windows now, for a list to pick one from.
struct OpenApplication {
    ApplicationIdentity identity;
    QString name; // from its desktop entry, else its app id or window class
    QIcon icon;   // from its desktop entry or the icon theme; null when none was found
};

class ActiveWindowWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The other programs' applications with windows now, each once (this program's own left out).
    virtual std::vector<OpenApplication> OpenApplications() const = 0;
    // What the watcher cannot see now, for the user; empty when it sees every window.
    virtual QString Limitation() const { return {}; }

signals:
    // Another window came to the front (and once at start for the one found there). Not sent for
    // the same window again, nor when no window is in front. A slot must not delete the watcher
    // (deleteLater does): the signal comes from inside the watcher's reading of its connection.
    void Activated(const torvik::ActiveWindow& window);
    // The desktop refused to tell, or stopped telling, which window is in front (KWin did not
    // take the program's script, GNOME's extension is off); no Activated follows until the
    // desktop tells again (the extension turned on).
    void Failed(const QString& reason);
};

// How far this session lets a watcher see.
enum class ActiveWindowReach {
    Watching,                // a watcher was made
    WaylandWithoutToplevels, // a Wayland compositor without the protocol a watcher needs
    NoConnection,            // the display or compositor could not be reached
    NoDesktop,               // Qt runs on no desktop (offscreen, a bare framebuffer)
    WatcherFailed,           // the watcher was made, then the desktop refused it
};

// Whether XDG_CURRENT_DESKTOP names this desktop ("GNOME", "KDE").
bool CurrentDesktopIs(const QString& name);

// What the user is told when automatic switching cannot follow the front window.
QString ActiveWindowReachText(ActiveWindowReach reach);

// The watcher for the session Qt runs on: GNOME Shell's, a wlroots compositor's or KWin's on
// Plasma (Qt on Wayland or on its Xwayland), else the X server's; null when there is none, with the
// reason in *reach when one is asked for. The watcher is a child of parent; the pointer owns it and
// must go before parent does (a member of parent, say).
std::unique_ptr<ActiveWindowWatcher> WatchActiveWindows(QObject* parent,
                                                        ActiveWindowReach* reach = nullptr);

} // namespace torvik
