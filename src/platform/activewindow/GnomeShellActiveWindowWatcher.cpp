/*
 * Follows the focused window on GNOME through a shell extension's signals and answers, with an
 * optional X11 watcher standing in while the extension is silent. The constructor subscribes and
 * asks who owns the shell's bus name; from there CheckShell, TrustShell and AskExtension follow
 * one another, each bus answer starting the next step without blocking. A change of owner starts
 * this chain again. Two fields steer the rest: shell_ decides whose signals are taken, and
 * reporting_ whether the extension or the X11 watcher is the source.
 */
#include "platform/activewindow/GnomeShellActiveWindowWatcher.h"

#include "platform/activewindow/DBusAnswer.h"
#include "platform/activewindow/DesktopEntries.h"
#include "platform/activewindow/ProcessProgram.h"
#include "platform/activewindow/SocketPeer.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <unistd.h>

namespace torvik {

namespace {

constexpr const char* kShellService = "org.gnome.Shell";

// A missing key gives an empty string, so callers can't tell it from an empty field.
std::string Field(const QVariantMap& report, const char* key) {
    return report.value(QLatin1String(key)).toString().toStdString();
}

// A dictionary inside a message arrives as a QDBusArgument still to be unpacked, which qdbus_cast
// does; a missing argument gives an empty map.
QVariantMap ReportOf(const QVariant& argument) {
    return qdbus_cast<QVariantMap>(argument);
}

} // namespace

GnomeShellActiveWindowWatcher::GnomeShellActiveWindowWatcher(
    QDBusConnection bus, std::string compositorSocket, std::unique_ptr<ActiveWindowWatcher> x11,
    QObject* parent)
    : ActiveWindowWatcher(parent), bus_(std::move(bus)),
      compositorSocket_(std::move(compositorSocket)), x11_(std::move(x11)) {
    // The X11 watcher stays connected, but its windows are passed on only while reporting_ is
    // false; otherwise both sources would announce the same X11 window.
    if (x11_) {
        connect(x11_.get(), &ActiveWindowWatcher::Activated, this,
                [this](const ActiveWindow& window) {
                    if (!reporting_) {
                        emit Activated(window);
                    }
                });
    }
    if (!bus_.isConnected()) {
        // Told once the caller has connected to the signal.
        QMetaObject::invokeMethod(
            this, [this] { NotReporting(QStringLiteral("the session bus could not be used")); },
            Qt::QueuedConnection);
        return;
    }
    // From any sender: each report's sender is checked here, against the shell's connection.
    const QString path = QLatin1String(kObjectPath);
    const QString interface = QLatin1String(kInterface);
    // The slots take the whole message because it carries the sender, which FromShell compares.
    bus_.connect(QString(), path, interface, QStringLiteral("FocusChanged"), this,
                 SLOT(OnFocusChanged(QDBusMessage)));
    bus_.connect(QString(), path, interface, QStringLiteral("OpenApplicationsChanged"), this,
                 SLOT(OnOpenApplicationsChanged(QDBusMessage)));
    // Set up before the owner is asked for, so a shell that starts or is replaced in between is
    // still noticed.
    auto* owner = new QDBusServiceWatcher(QLatin1String(kShellService), bus_,
                                          QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(
        owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& newOwner) { CheckShell(newOwner); });
    WhenAnswered(bus_, BusCall("GetNameOwner", QLatin1String(kShellService)), this,
                 [this](const QDBusMessage& answer) {
                     // A change of owner on the way is checked by itself.
                     if (shell_.isEmpty()) {
                         CheckShell(answer.type() == QDBusMessage::ReplyMessage
                                        ? answer.arguments().value(0).toString()
                                        : QString());
                     }
                 });
}

GnomeShellActiveWindowWatcher::~GnomeShellActiveWindowWatcher() {
    if (bus_.isConnected()) {
        // QtDBus finds a subscription by its arguments, so these must stay the same as in the
        // constructor's connect calls.
        const QString path = QLatin1String(kObjectPath);
        const QString interface = QLatin1String(kInterface);
        bus_.disconnect(QString(), path, interface, QStringLiteral("FocusChanged"), this,
                        SLOT(OnFocusChanged(QDBusMessage)));
        bus_.disconnect(QString(), path, interface, QStringLiteral("OpenApplicationsChanged"), this,
                        SLOT(OnOpenApplicationsChanged(QDBusMessage)));
    }
}

// Clearing shell_ first makes FromShell refuse signals while the new owner is checked, and
// clearing reporting_ hands over to the X11 watcher, if there is one. An empty owner means that
// nobody holds the name.
void GnomeShellActiveWindowWatcher::CheckShell(const QString& owner) {
    shell_.clear();
    reporting_ = false;
    checking_ = !owner.isEmpty();
    if (owner.isEmpty()) {
        NotReporting(QStringLiteral("GNOME Shell is not on the session bus"));
        return;
    }
    WhenAnswered(bus_, BusCall("GetConnectionUnixProcessID", owner), this,
                 [this, owner](const QDBusMessage& answer) {
                     checking_ = false;
                     bool isNumber = false;
                     // An answer without arguments yields an invalid variant, for which isNumber
                     // stays false.
                     const unsigned pid = answer.arguments().value(0).toUInt(&isNumber);
                     if (answer.type() != QDBusMessage::ReplyMessage || !isNumber) {
                         NotReporting(QStringLiteral("the bus did not tell GNOME Shell's process"));
                         return;
                     }
                     TrustShell(owner, pid);
                 });
}

void GnomeShellActiveWindowWatcher::TrustShell(const QString& owner, unsigned pid) {
    // Asked now, not once at start: the compositor may have been restarted meanwhile.
    const std::optional<unsigned> compositor = SocketPeerProcess(compositorSocket_);
    // Both sides must name the same process: an owner with pid 2100 is taken only if the socket's
    // peer is 2100 too. A peer that can't be found counts as a mismatch.
    if (!compositor || *compositor != pid) {
        NotReporting(QStringLiteral("the program owning org.gnome.Shell is not the compositor"));
        return;
    }
    shell_ = owner;
    AskExtension();
}

void GnomeShellActiveWindowWatcher::AskExtension() {
    // Addressed to the checked connection's unique name, not to org.gnome.Shell, so a program that
    // takes over the name meanwhile does not get the call.
    const auto call = [this](const char* method) {
        return QDBusMessage::createMethodCall(shell_, QLatin1String(kObjectPath),
                                              QLatin1String(kInterface), QLatin1String(method));
    };
    // Each answer is compared with this: if the owner changed while the call was on its way,
    // shell_ is empty or another name and the answer is dropped.
    const QString asked = shell_;
    WhenAnswered(bus_, call("GetFocus"), this, [this, asked](const QDBusMessage& answer) {
        if (asked != shell_) {
            return;
        }
        if (answer.type() != QDBusMessage::ReplyMessage) {
            NotReporting(QStringLiteral("the GNOME Shell extension does not answer"));
            return;
        }
        // Set before TakeFocus emits, so that a slot called by the signal already sees Reporting()
        // as true.
        reporting_ = true;
        failedTold_ = false; // a later refusal is told again
        TakeFocus(ReportOf(answer.arguments().value(0)));
    });
    WhenAnswered(bus_, call("GetOpenApplications"), this,
                 [this, asked](const QDBusMessage& answer) {
                     if (asked == shell_ && answer.type() == QDBusMessage::ReplyMessage) {
                         TakeOpenApplications(answer.arguments().value(0).value<QDBusArgument>());
                     }
                 });
}

// Failed is emitted once for a row of failures: failedTold_ holds back repeats until the extension
// answers or signals again. With an X11 watcher it is not emitted at all; Limitation tells the
// user instead.
void GnomeShellActiveWindowWatcher::NotReporting(const QString& reason) {
    reporting_ = false;
    // Through Xwayland the X11 watcher goes on; elsewhere nothing is followed.
    if (!x11_ && !failedTold_) {
        failedTold_ = true;
        emit Failed(reason);
    }
}

// The bus itself fills in the sender's unique name. While shell_ is empty no message passes.
bool GnomeShellActiveWindowWatcher::FromShell(const QDBusMessage& message) const {
    return !shell_.isEmpty() && message.service() == shell_;
}

void GnomeShellActiveWindowWatcher::OnFocusChanged(const QDBusMessage& message) {
    if (FromShell(message)) {
        // The extension was turned on while the program ran.
        reporting_ = true;
        failedTold_ = false; // a later refusal is told again
        TakeFocus(ReportOf(message.arguments().value(0)));
    }
}

void GnomeShellActiveWindowWatcher::OnOpenApplicationsChanged(const QDBusMessage& message) {
    if (FromShell(message)) {
        TakeOpenApplications(message.arguments().value(0).value<QDBusArgument>());
    }
}

ActiveWindow GnomeShellActiveWindowWatcher::WindowOf(const QVariantMap& report) {
    ActiveWindow window;
    // A sandbox's app id names the application better than the GTK id a toolkit made up.
    for (const char* key : {"app-id", "sandboxed-app-id", "gtk-application-id"}) {
        // The first filled key wins. If none is filled, appId stays empty and the class and
        // instance have to identify the application.
        window.identity.appId = Field(report, key);
        if (!window.identity.appId.empty()) {
            break;
        }
    }
    window.identity.windowClass = Field(report, "wm-class");
    window.identity.windowInstance = Field(report, "wm-class-instance");
    // A missing pid reads as 0, and then executable and ownProgram keep their initial values.
    const unsigned pid = report.value(QStringLiteral("pid")).toUInt();
    if (pid != 0) {
        window.identity.executable = ProgramOfProcess(pid);
        window.ownProgram = pid == static_cast<unsigned>(::getpid());
    }
    return window;
}

void GnomeShellActiveWindowWatcher::TakeFocus(const QVariantMap& report) {
    // The last window stays remembered, so if the focus returns to it unchanged, nothing is
    // emitted.
    if (report.isEmpty()) {
        return; // no window has the focus
    }
    const qulonglong id = report.value(QStringLiteral("window-id")).toULongLong();
    ActiveWindow window = WindowOf(report);
    // The same window again tells nothing new, unless it named its application since.
    if (focusId_ == id && window.identity == focus_.identity) {
        return;
    }
    // Stored before the signal, so a report handled during it is compared with this window. Window
    // 7 reported without a class and then with one is announced twice; a third, equal report is
    // dropped.
    focusId_ = id;
    focus_ = window;
    emit Activated(window);
}

// Each list replaces the one before. The array is unpacked by hand: every >> takes one map and
// moves on, which works only between beginArray and endArray.
void GnomeShellActiveWindowWatcher::TakeOpenApplications(const QDBusArgument& reports) {
    open_.clear();
    reports.beginArray();
    while (!reports.atEnd()) {
        QVariantMap report;
        reports >> report;
        const ActiveWindow window = WindowOf(report);
        if (!window.ownProgram) {
            open_.push_back(window.identity);
        }
    }
    reports.endArray();
}

// Entries are looked up at each call, not when a list arrives. Three windows with equal identities
// give one application.
std::vector<OpenApplication> GnomeShellActiveWindowWatcher::OpenApplications() const {
    if (!reporting_) {
        return x11_ ? x11_->OpenApplications() : std::vector<OpenApplication>{};
    }
    std::vector<OpenApplication> applications;
    for (const ApplicationIdentity& identity : open_) {
        AddOpenApplication(applications, identity);
    }
    return applications;
}

// Also empty when neither source is there; that case is told through Failed.
QString GnomeShellActiveWindowWatcher::Limitation() const {
    return FollowsX11Only() ? QStringLiteral("Without the GNOME Shell extension only X11 programs "
                                             "are followed (through XWayland)")
                            : QString();
}

} // namespace torvik
