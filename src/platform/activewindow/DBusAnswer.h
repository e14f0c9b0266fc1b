#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>

namespace torvik {

// A call of one of the bus's own methods (GetNameOwner, NameHasOwner, ...) about name.
inline QDBusMessage BusCall(const char* method, const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QLatin1String(method));
    call << name;
    return call;
}

// Sends call on bus and runs then(answer) here once the answer (or the error) comes, without
// waiting for it; nothing when context is gone first.
template <typename Then>
void WhenAnswered(QDBusConnection& bus, const QDBusMessage& call, QObject* context, Then then) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [then](QDBusPendingCallWatcher* answered) {
                         answered->deleteLater();
                         then(QDBusMessage(answered->reply()));
                     });
}

} // namespace torvik
