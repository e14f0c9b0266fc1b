/*
 * Answers the calls the program makes to GNOME Shell about one extension, without a shell. Each
 * message reaches handleMessage on the object's own thread, is noted by its method name and is
 * answered from version_ and state_. EnableExtension changes state_, so a later GetExtensionInfo
 * tells the new state; mutex_ covers both that and the call list, which the test reads from its
 * thread.
 */
#include "FakeShellExtensions.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace torvik::test {

FakeShellExtensions::FakeShellExtensions(QDBusConnection bus, QString version,
                                         std::optional<int> state)
    : bus_(std::move(bus)), version_(std::move(version)), state_(state) {
    moveToThread(&thread_);
    thread_.start();
    registered_ = bus_.registerService(QStringLiteral("org.gnome.Shell")) &&
                  bus_.registerVirtualObject(QStringLiteral("/org/gnome/Shell"), this);
}

FakeShellExtensions::~FakeShellExtensions() {
    // The object and the name go before the thread stops, so new calls are no longer directed to
    // it.
    bus_.unregisterObject(QStringLiteral("/org/gnome/Shell"));
    bus_.unregisterService(QStringLiteral("org.gnome.Shell"));
    thread_.quit();
    thread_.wait();
}

QStringList FakeShellExtensions::Calls() const {
    const QMutexLocker lock(&mutex_);
    return calls_;
}

QString FakeShellExtensions::introspect(const QString&) const {
    return {};
}

bool FakeShellExtensions::handleMessage(const QDBusMessage& message,
                                        const QDBusConnection& connection) {
    const QMutexLocker lock(&mutex_);
    const QString method = message.member();
    calls_.append(method);
    QDBusMessage answer;
    // Get's arguments are the interface and the property, so the name is the second; its answer
    // must be wrapped as a D-Bus variant.
    if (method == QLatin1String("Get") &&
        message.arguments().value(1).toString() == QLatin1String("ShellVersion")) {
        answer = message.createReply(QVariant::fromValue(QDBusVariant(version_)));
    } else if (method == QLatin1String("GetExtensionInfo")) {
        QVariantMap info;
        // For a folder the shell has not read, the answer is a map without "state", not an error.
        if (state_) {
            info.insert(QStringLiteral("state"), double(*state_));
        }
        answer = message.createReply(info);
    } else if (method == QLatin1String("EnableExtension")) {
        // The shell turns on only an extension whose folder it has read.
        const bool known = state_.has_value();
        if (known) {
            state_ = 1;
        }
        answer = message.createReply(known);
    } else {
        answer = message.createErrorReply(QDBusError::UnknownMethod, method);
    }
    return connection.send(answer);
}

} // namespace torvik::test
