#pragma once

// The front window on KDE Plasma's Wayland session. KWin tells no client which window is active,
// but it runs scripts it is handed over D-Bus: the program loads a small script that reports each
// activation, and each window that comes and goes, back to this object by calling its methods.
// Only calls from KWin's own connection are taken; anyone else on the session bus could call too.

#include "platform/activewindow/ActiveWindowWatcher.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QTemporaryDir>
#include <map>

namespace torvik {

class KWinActiveWindowWatcher final : public ActiveWindowWatcher, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.torvik.Config.ActiveWindow")
public:
    static constexpr const char* kObjectPath = "/io/github/torvik/Config/ActiveWindow";
    static constexpr const char* kPluginName = "torvik-active-window";

    // Registers this object on the bus and asks KWin to load and start the script; nothing is
    // waited for. Loaded() turns true once KWin has taken the script; Failed tells when it
    // refused or is not on the bus.
    KWinActiveWindowWatcher(QDBusConnection bus, QObject* parent);
    // Unloads the script, so KWin calls nobody after the program ended.
    ~KWinActiveWindowWatcher() override;

    bool Loaded() const { return !kwinService_.isEmpty(); }
    std::vector<OpenApplication> OpenApplications() const override;

    // The script's text, calling back the bus connection named service.
    static QString ScriptText(const QString& service);

public slots:
    // Called by the script, every argument a string (a JavaScript number would arrive as a
    // double); id is KWin's id of the window.
    Q_SCRIPTABLE void WindowActivated(const QString& id, const QString& appId,
                                      const QString& windowClass, const QString& windowInstance,
                                      const QString& pid);
    Q_SCRIPTABLE void WindowAdded(const QString& id, const QString& appId,
                                  const QString& windowClass, const QString& windowInstance,
                                  const QString& pid);
    Q_SCRIPTABLE void WindowRemoved(const QString& id);

private:
    bool FromKWin();
    void LoadScript();
    void SendScript(const QString& scriptPath);
    void StartScript();
    static ActiveWindow WindowOf(const QString& appId, const QString& windowClass,
                                 const QString& windowInstance, const QString& pid);

    QDBusConnection bus_;
    QTemporaryDir scriptFolder_;
    QString kwinService_; // KWin's unique connection name, from its answer to loadScript
    QString activeId_;
    std::map<QString, ActiveWindow> windows_;
};

} // namespace torvik
