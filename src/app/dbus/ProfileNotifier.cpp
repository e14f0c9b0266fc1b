/*
 * Shows profile switches as desktop notifications without waiting for the server. Notify builds
 * the text and either sends it or, while an earlier call is unanswered, parks it in next_. The
 * reply handler stores the server's id in lastId_, then sends what was parked, so at most one call
 * is under way and each can replace the one before.
 */
#include "app/dbus/ProfileNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

namespace torvik {

namespace {

constexpr const char* kAppName = "TORVIK Config";
constexpr const char* kIconName = "torvik";
constexpr int kServerDecidesTimeout = -1;

} // namespace

ProfileNotifier::ProfileNotifier(QObject* parent) : QObject(parent) {}

QString SwitchCauseText(const SwitchCause& cause) {
    switch (cause.kind) {
    case SwitchCause::Kind::MouseButton:
        return QStringLiteral("Switched by the mouse's profile button");
    case SwitchCause::Kind::Rule:
        return QStringLiteral("Switched by the rule for %1").arg(cause.application);
    case SwitchCause::Kind::Fallback:
        return cause.application.isEmpty()
                   ? QStringLiteral("Switched by the profile of any other application")
                   : QStringLiteral("Switched for %1, by the profile of any other application")
                         .arg(cause.application);
    case SwitchCause::Kind::OtherProgram:
        return QStringLiteral("Switched by another program");
    // Leaves the switch for the text at the end, which also serves a kind that no case names.
    case SwitchCause::Kind::Window:
        break;
    }
    return QStringLiteral("Switched in the window");
}

void ProfileNotifier::Notify(int profile, const QString& name, const SwitchCause& cause) {
    // Dropped, not kept for later: a switch made before the connection is set is never shown.
    if (!connection_) {
        return;
    }
    const Shown shown{QStringLiteral("Profile %1 — %2").arg(profile).arg(name),
                      SwitchCauseText(cause)};
    // If A is unanswered when B and C arrive, C overwrites B; once A's id is known, C is sent to
    // replace A.
    if (answering_) {
        // Its id is needed to replace it; only the newest of those waiting is worth showing.
        next_ = shown;
        return;
    }
    Send(shown);
}

void ProfileNotifier::Send(const Shown& shown) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    const QVariantMap hints{
        {QStringLiteral("transient"), true},
        {QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()},
        {QStringLiteral("category"), QStringLiteral("device")},
    };
    // An id of 0 asks the server for a new notification; another value names the one to replace.
    call << QString(kAppName) << lastId_ << QString(kIconName) << shown.summary << shown.body
         << QStringList() << hints << kServerDecidesTimeout;
    answering_ = true;
    auto* watcher = new QDBusPendingCallWatcher(connection_->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        answering_ = false;
        const QDBusPendingReply<uint> reply = *w;
        // No server, or one that failed: nothing to replace next time, and nothing to tell.
        lastId_ = reply.isValid() ? reply.value() : 0;
        if (next_) {
            // Copied before the reset because Send takes a reference, and sent only after
            // answering_ is cleared and lastId_ updated.
            const Shown shown = *next_;
            next_.reset();
            Send(shown);
        }
    });
}

} // namespace torvik
