#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>

namespace torvik {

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
