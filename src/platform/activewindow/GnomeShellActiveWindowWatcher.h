#pragma once

// The front window on GNOME. GNOME Shell tells no client which window has the focus; the
// program's own shell extension (packaging/gnome-shell) reports it from inside the shell over
// D-Bus. Only reports from the shell itself count: the connection that owns org.gnome.Shell, and
// only while its process is the compositor, the peer of the session's Wayland socket. Any process
// of the user may take the name (the shell allows it to be replaced), but not the socket.
//
// Through Xwayland an X11 watcher may be handed in: it is followed until the extension reports,
// so X11 programs are followed where the extension is missing.

#include "platform/activewindow/ActiveWindowWatcher.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace torvik {

class GnomeShellActiveWindowWatcher final : public ActiveWindowWatcher {
    Q_OBJECT
public:
    static constexpr const char* kInterface = "io.github.torvik.FocusReporter1";
    static constexpr const char* kObjectPath = "/io/github/torvik/FocusReporter";

    // compositorSocket: the session's Wayland socket, whose peer is the shell's process.
    // x11: followed until the extension reports; may be null.
    GnomeShellActiveWindowWatcher(QDBusConnection bus, std::string compositorSocket,
                                  std::unique_ptr<ActiveWindowWatcher> x11, QObject* parent);
    ~GnomeShellActiveWindowWatcher() override;

    std::vector<OpenApplication> OpenApplications() const override;
    QString Limitation() const override;
    // The extension answers from the shell: every window is followed.
    bool Reporting() const { return reporting_; }
    // The connection whose reports are taken: the shell's, once its process was checked; empty
    // while it is checked or when the owner of org.gnome.Shell is not the compositor.
    const QString& ShellConnection() const { return shell_; }
    // The owner of org.gnome.Shell is being checked.
    bool Checking() const { return checking_; }
    // Without the extension only X11 programs are followed (through the X11 watcher).
    bool FollowsX11Only() const { return !reporting_ && x11_ != nullptr; }

    // The window a report of the extension describes.
    static ActiveWindow WindowOf(const QVariantMap& report);

private slots:
    void OnFocusChanged(const QDBusMessage& message);
    void OnOpenApplicationsChanged(const QDBusMessage& message);

private:
    void CheckShell(const QString& owner);
    void TrustShell(const QString& owner, unsigned pid);
    void AskExtension();
    bool FromShell(const QDBusMessage& message) const;
    void TakeFocus(const QVariantMap& report);
    void TakeOpenApplications(const QDBusArgument& reports);
    void NotReporting(const QString& reason);

    QDBusConnection bus_;
    std::string compositorSocket_;
    std::unique_ptr<ActiveWindowWatcher> x11_;
    QString shell_; // the unique name of the shell's connection, once checked
    bool checking_ = false;
    bool reporting_ = false;
    bool failedTold_ = false;
    std::optional<qulonglong> focusId_;
    ActiveWindow focus_;
    std::vector<ApplicationIdentity> open_;
};

} // namespace torvik
