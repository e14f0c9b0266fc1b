#pragma once

#include "app/AutomaticSwitching.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

namespace torvik {

// A desktop notification (org.freedesktop.Notifications) for each profile switch, each one
// replacing the one before rather than stacking, and transient, so none stays in the desktop's
// history. Without a notification server nothing is shown and nothing is said.
class ProfileNotifier : public QObject {
public:
    explicit ProfileNotifier(QObject* parent = nullptr);

    // The bus the notifications go to; none before, so nothing is shown.
    void SetConnection(const QDBusConnection& connection) { connection_ = connection; }
    // "Profile 3 — NAME", and what switched it.
    void Notify(int profile, const QString& name, const SwitchCause& cause);

private:
    struct Shown {
        QString summary;
        QString body;
    };
    void Send(const Shown& shown);

    std::optional<QDBusConnection> connection_;
    uint lastId_ = 0;           // the server's id of the one shown last, replaced by the next
    bool answering_ = false;    // the server has not told the id yet
    std::optional<Shown> next_; // to go once it has, replacing that one
};

// What the notification's body says switched the profile.
QString SwitchCauseText(const SwitchCause& cause);

} // namespace torvik
