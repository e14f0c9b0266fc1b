#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace torvik::test {

// A session bus of the test's own: dbus-daemon prints its address once it accepts connections.
class PrivateSessionBus {
public:
    static constexpr int kWaitMs = 5000;

    PrivateSessionBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(kWaitMs)) {
            return;
        }
        QByteArray written;
        while (!written.contains('\n') && daemon_.waitForReadyRead(kWaitMs)) {
            written += daemon_.readAllStandardOutput();
        }
        address_ = QString::fromUtf8(written.trimmed());
    }
    ~PrivateSessionBus() {
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
        daemon_.terminate();
        if (!daemon_.waitForFinished(kWaitMs)) {
            daemon_.kill();
            daemon_.waitForFinished(kWaitMs);
        }
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool Running() const { return !address_.isEmpty(); }
    // For another process to connect to.
    const QString& Address() const { return address_; }
    // A connection of its own to the bus, as another program would have.
    QDBusConnection Connect(const QString& name) {
        names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

} // namespace torvik::test
