#include "platform/activewindow/KWinActiveWindowWatcher.h"

#include "platform/activewindow/DBusAnswer.h"
#include "platform/activewindow/DesktopEntries.h"
#include "platform/activewindow/ProcessProgram.h"

#include <QDBusMessage>
#include <QFile>
#include <QRegularExpression>
#include <unistd.h>

namespace torvik {

namespace {

constexpr const char* kKWinService = "org.kde.KWin";
constexpr const char* kScriptingPath = "/Scripting";
constexpr const char* kScriptingInterface = "org.kde.kwin.Scripting";
constexpr int kUnloadWaitMs = 1000;

QDBusMessage ScriptingCall(const char* method) {
    return QDBusMessage::createMethodCall(
        QLatin1String(kKWinService), QLatin1String(kScriptingPath),
        QLatin1String(kScriptingInterface), QLatin1String(method));
}

} // namespace

QString KWinActiveWindowWatcher::ScriptText(const QString& service) {
    // ES5 only, and both names of KWin's API: Plasma 5 speaks of clients, Plasma 6 of windows.
    static const char* const kScript = R"js(
var service = %1;
var path = "%2";
var iface = "io.github.torvik.Config.ActiveWindow";
function describe(method, w) {
    if (!w) {
        return;
    }
    callDBus(service, path, iface, method, String(w.internalId), String(w.desktopFileName || ""),
             String(w.resourceClass || ""), String(w.resourceName || ""), String(w.pid || 0));
}
var activated = workspace.windowActivated || workspace.clientActivated;
var added = workspace.windowAdded || workspace.clientAdded;
var removed = workspace.windowRemoved || workspace.clientRemoved;
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < windows.length; ++i) {
    describe("WindowAdded", windows[i]);
}
added.connect(function (w) { describe("WindowAdded", w); });
removed.connect(function (w) {
    callDBus(service, path, iface, "WindowRemoved", String(w.internalId));
});
activated.connect(function (w) { describe("WindowActivated", w); });
describe("WindowActivated", workspace.activeWindow || workspace.activeClient);
)js";
    // A bus name holds only letters, digits, '.', '_', '-' and ':'; quoted all the same.
    QString quoted = service;
    quoted.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._:-]")));
    return QString::fromLatin1(kScript).arg(QLatin1Char('"') + quoted + QLatin1Char('"'),
                                            QLatin1String(kObjectPath));
}

KWinActiveWindowWatcher::KWinActiveWindowWatcher(QDBusConnection bus, QObject* parent)
    : ActiveWindowWatcher(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected() || !scriptFolder_.isValid() ||
        !bus_.registerObject(QLatin1String(kObjectPath), this,
                             QDBusConnection::ExportScriptableSlots)) {
        // Reported once the caller has connected to the signal.
        QMetaObject::invokeMethod(
            this, [this] { emit Failed(QStringLiteral("the session bus could not be used")); },
            Qt::QueuedConnection);
        return;
    }
    LoadScript();
}

KWinActiveWindowWatcher::~KWinActiveWindowWatcher() {
    if (!bus_.isConnected()) {
        return;
    }
    bus_.unregisterObject(QLatin1String(kObjectPath));
    if (Loaded()) {
        // Waited for, briefly: the program may end right after, taking the queued call with it.
        QDBusMessage unload = ScriptingCall("unloadScript");
        unload << QLatin1String(kPluginName);
        bus_.call(unload, QDBus::Block, kUnloadWaitMs);
    }
}

void KWinActiveWindowWatcher::LoadScript() {
    // The folder is this user's only (0700): nobody else can swap the script KWin reads.
    const QString scriptPath = scriptFolder_.filePath(QStringLiteral("active-window.js"));
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        script.write(ScriptText(bus_.baseService()).toUtf8()) < 0 || !script.flush()) {
        QMetaObject::invokeMethod(
            this,
            [this] { emit Failed(QStringLiteral("the script for KWin could not be written")); },
            Qt::QueuedConnection);
        return;
    }
    script.close();
    // A script of an earlier run that ended without unloading it (killed, say) would call a name
    // now gone, and it holds the plugin name. KWin deletes an unloaded script only on its next
    // turn and refuses the name until then: the load waits for the unload's answer.
    QDBusMessage unload = ScriptingCall("unloadScript");
    unload << QLatin1String(kPluginName);
    WhenAnswered(bus_, unload, this, [this, scriptPath](const QDBusMessage& answer) {
        if (answer.type() == QDBusMessage::ErrorMessage) {
            emit Failed(answer.errorMessage());
            return;
        }
        SendScript(scriptPath);
    });
}

void KWinActiveWindowWatcher::SendScript(const QString& scriptPath) {
    QDBusMessage load = ScriptingCall("loadScript");
    load << scriptPath << QLatin1String(kPluginName);
    WhenAnswered(bus_, load, this, [this](const QDBusMessage& answer) {
        if (answer.type() == QDBusMessage::ErrorMessage) {
            emit Failed(answer.errorMessage());
            return;
        }
        // KWin refuses a script only for its name, held by a script it did not let go of.
        if (answer.arguments().value(0).toInt() < 0) {
            emit Failed(QStringLiteral("KWin kept the script of an earlier start of this program "
                                       "(%1) and took no new one; it goes when KWin restarts, at "
                                       "the next login")
                            .arg(QLatin1String(kPluginName)));
            return;
        }
        // Whoever answered for org.kde.KWin is KWin: only its calls are taken from now on.
        kwinService_ = answer.service();
        StartScript();
    });
}

void KWinActiveWindowWatcher::StartScript() {
    WhenAnswered(bus_, ScriptingCall("start"), this, [this](const QDBusMessage& answer) {
        if (answer.type() == QDBusMessage::ErrorMessage) {
            kwinService_.clear();
            emit Failed(answer.errorMessage());
        }
    });
}

bool KWinActiveWindowWatcher::FromKWin() {
    return calledFromDBus() && Loaded() && message().service() == kwinService_;
}

ActiveWindow KWinActiveWindowWatcher::WindowOf(const QString& appId, const QString& windowClass,
                                               const QString& windowInstance, const QString& pid) {
    ActiveWindow window;
    window.identity.appId = appId.toStdString();
    window.identity.windowClass = windowClass.toStdString();
    window.identity.windowInstance = windowInstance.toStdString();
    bool isNumber = false;
    const uint processId = pid.toUInt(&isNumber);
    if (isNumber && processId != 0) {
        window.identity.executable = ProgramOfProcess(processId);
        window.ownProgram = processId == static_cast<uint>(::getpid());
    }
    return window;
}

void KWinActiveWindowWatcher::WindowActivated(const QString& id, const QString& appId,
                                              const QString& windowClass,
                                              const QString& windowInstance, const QString& pid) {
    if (!FromKWin() || id == activeId_) {
        return;
    }
    activeId_ = id;
    const ActiveWindow window = WindowOf(appId, windowClass, windowInstance, pid);
    windows_[id] = window;
    emit Activated(window);
}

void KWinActiveWindowWatcher::WindowAdded(const QString& id, const QString& appId,
                                          const QString& windowClass, const QString& windowInstance,
                                          const QString& pid) {
    if (FromKWin()) {
        windows_[id] = WindowOf(appId, windowClass, windowInstance, pid);
    }
}

void KWinActiveWindowWatcher::WindowRemoved(const QString& id) {
    if (FromKWin()) {
        windows_.erase(id);
    }
}

std::vector<OpenApplication> KWinActiveWindowWatcher::OpenApplications() const {
    std::vector<OpenApplication> applications;
    for (const auto& [id, window] : windows_) {
        if (!window.ownProgram) {
            AddOpenApplication(applications, window.identity);
        }
    }
    return applications;
}

} // namespace torvik
