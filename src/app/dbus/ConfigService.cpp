/*
 * Answers D-Bus calls by hand through a virtual object and keeps a copy of the program's state,
 * which the setters fill and the bus reads. Publish offers the object first and then asks for the
 * name; connection_ is set from the offer until the name is refused, and without it Changed sends
 * nothing. Incoming calls enter at handleMessage, which passes them by interface to
 * HandleProperties, answered from the stored state, or to HandleMethod, which runs the Program
 * callbacks.
 */
#include "app/dbus/ConfigService.h"

#include "app/dbus/InterfaceXml.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStringList>
#include <utility>

namespace torvik {

namespace {

constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
// RequestName's flag and answers.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;

void Reply(const QDBusConnection& connection, const QDBusMessage& reply) {
    // A caller that went meanwhile misses its answer; nothing else depends on it.
    connection.send(reply);
}

} // namespace

// The order number, enabled, name is the wire layout (ubs); the reading operator below must keep
// the same order, or the fields no longer match their types.
QDBusArgument& operator<<(QDBusArgument& argument, const BusProfile& profile) {
    argument.beginStructure();
    argument << profile.number << profile.enabled << profile.name;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusProfile& profile) {
    argument.beginStructure();
    argument >> profile.number >> profile.enabled >> profile.name;
    argument.endStructure();
    return argument;
}

ConfigService::ConfigService(Program program, QObject* parent)
    : QDBusVirtualObject(parent), program_(std::move(program)) {
    // Both the element and the list must be known to Qt D-Bus before a QVariant holding profiles_
    // can be sent.
    qDBusRegisterMetaType<BusProfile>();
    qDBusRegisterMetaType<QList<BusProfile>>();
}

ConfigService::~ConfigService() {
    if (connection_) {
        connection_->unregisterObject(kObjectPath);
        connection_->unregisterService(kServiceName);
    }
}

void ConfigService::Publish(const QDBusConnection& connection,
                            std::function<void(const QString&)> failed) {
    // This failure and the next call failed before Publish returns; a refused name is reported
    // later, from the event loop.
    if (!connection.isConnected()) {
        failed(QStringLiteral("there is no session bus (") + connection.lastError().message() +
               QLatin1Char(')'));
        return;
    }
    // Offered before the name is ours, so the first caller that finds the name finds the object.
    QDBusConnection bus = connection;
    if (!bus.registerVirtualObject(kObjectPath, this, QDBusConnection::SingleNode)) {
        failed(QStringLiteral("the object %1 could not be offered").arg(kObjectPath));
        return;
    }
    // Kept before the name is granted, so property changes made while the bus is still answering
    // are signalled too.
    connection_ = bus;
    // Asked without waiting for an answer, and never in the queue: a name waited for would pass
    // to this program whenever its owner ends, unasked.
    QDBusMessage request = QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName");
    request << QString(kServiceName) << kDoNotQueue;
    // A child of this object, so a service destroyed early takes the watcher with it and the
    // handler never runs on a dead object.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, failed = std::move(failed)](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isValid() &&
                    (reply.value() == kPrimaryOwner || reply.value() == kAlreadyOwner)) {
                    return;
                }
                // Withdraws the object and empties connection_, so later setters still store their
                // values but send no signal, and the destructor has nothing to undo.
                connection_->unregisterObject(kObjectPath);
                connection_.reset();
                failed(reply.isError()
                           ? QStringLiteral("the bus refused the name %1: %2")
                                 .arg(kServiceName, reply.error().message())
                           : QStringLiteral("another program owns the name %1").arg(kServiceName));
            });
}

// Built afresh on each call from the members. The C++ type of each value decides its D-Bus type:
// activeProfile_ goes out as u because it is a uint, and making it an int would change the
// interface. The keys must equal the names the setters pass to Changed.
QVariantMap ConfigService::Properties() const {
    return {
        {QStringLiteral("Connected"), connected_},
        {QStringLiteral("FirmwareVersion"), firmwareVersion_},
        {QStringLiteral("ActiveProfile"), activeProfile_},
        {QStringLiteral("Profiles"), QVariant::fromValue(profiles_)},
        {QStringLiteral("AutomaticSwitching"), automaticSwitching_},
    };
}

void ConfigService::SetConnected(bool connected) {
    if (std::exchange(connected_, connected) != connected) {
        Changed(QStringLiteral("Connected"));
    }
}

void ConfigService::SetFirmwareVersion(const QString& version) {
    if (std::exchange(firmwareVersion_, version) != version) {
        Changed(QStringLiteral("FirmwareVersion"));
    }
}

// The exchange stores the new value and returns the old one, so the comparison is old against new.
// With 2 stored, setting 3 compares 2 with 3 and signals; setting 3 again compares 3 with 3 and
// stays silent. The other setters work the same way.
void ConfigService::SetActiveProfile(uint profile) {
    if (std::exchange(activeProfile_, profile) != profile) {
        Changed(QStringLiteral("ActiveProfile"));
    }
}

void ConfigService::SetProfiles(const QList<BusProfile>& profiles) {
    if (std::exchange(profiles_, profiles) != profiles) {
        Changed(QStringLiteral("Profiles"));
    }
}

void ConfigService::SetAutomaticSwitching(bool on) {
    if (std::exchange(automaticSwitching_, on) != on) {
        Changed(QStringLiteral("AutomaticSwitching"));
    }
}

// Call it after the member has its new value, as the value sent is read back through Properties. A
// name that is no key there would send an empty map.
void ConfigService::Changed(const QString& name) {
    if (!connection_) {
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, kPropertiesInterface, "PropertiesChanged");
    QVariantMap changed;
    for (const auto& [key, value] : Properties().asKeyValueRange()) {
        if (key == name) {
            changed.insert(key, value);
        }
    }
    // The arguments are the interface, the changed values and the names of properties invalidated
    // without a value; the last list is empty because the new value is always sent along.
    signal << QString(kInterface) << changed << QStringList();
    connection_->send(signal);
}

QString ConfigService::introspect(const QString&) const {
    // The interface as the file in the tree describes it; Qt adds the standard ones.
    const QString text = QString::fromUtf8(kInterfaceXml);
    // Cuts from the first opening tag to the end of the last closing one, which drops the
    // enclosing node element. If the first starts at 6 and the last closing tag, 12 characters
    // long, at 40, the length is 40 + 12 - 6 = 46.
    const qsizetype begin = text.indexOf(QLatin1String("<interface"));
    const QLatin1String end("</interface>");
    return text.mid(begin, text.lastIndexOf(end) + end.size() - begin);
}

// Returning true means the call has been answered or will be; false leaves it to Qt's own
// handling.
bool ConfigService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    if (message.interface() == QLatin1String(kPropertiesInterface)) {
        return HandleProperties(message, connection);
    }
    // D-Bus lets a caller leave out the interface, so a call without one is matched by its method
    // name alone.
    if (message.interface().isEmpty() || message.interface() == QLatin1String(kInterface)) {
        return HandleMethod(message, connection);
    }
    return false;
}

bool ConfigService::HandleMethod(const QDBusMessage& message, const QDBusConnection& connection) {
    const QString member = message.member();
    // The signature is checked first, which guarantees that argument 0 exists and has the expected
    // type.
    if (member == QLatin1String("SelectProfile") && message.signature() == QLatin1String("u")) {
        // Tells Qt that the answer may come after this handler has returned. The callback holds
        // copies of the connection and the message and does not use this object, so it can reply
        // at any later time.
        message.setDelayedReply(true);
        program_.selectProfile(
            message.arguments().at(0).toUInt(), [connection, message](const Answer& answer) {
                Reply(connection, answer.errorName.isEmpty()
                                      ? message.createReply()
                                      : message.createErrorReply(answer.errorName, answer.message));
            });
        return true;
    }
    if (member == QLatin1String("ShowWindow") && message.signature() == QLatin1String("s")) {
        program_.showWindow(message.arguments().at(0).toString().toUtf8());
        Reply(connection, message.createReply());
        return true;
    }
    // Reached only when the name is right but the signature is not: SelectProfile sent with an int
    // gets 'SelectProfile takes a profile number (u), not "i"'.
    if (member == QLatin1String("SelectProfile") || member == QLatin1String("ShowWindow")) {
        Reply(connection, message.createErrorReply(
                              kInvalidArgs, QStringLiteral("%1 takes %2, not \"%3\"")
                                                .arg(member,
                                                     member == QLatin1String("ShowWindow")
                                                         ? QStringLiteral("a string (s)")
                                                         : QStringLiteral("a profile number (u)"),
                                                     message.signature())));
        return true;
    }
    return false;
}

bool ConfigService::HandleProperties(const QDBusMessage& message,
                                     const QDBusConnection& connection) {
    const QString member = message.member();
    const QList<QVariant> arguments = message.arguments();
    // Calls without arguments give an empty interface here; they match neither GetAll nor Get
    // below, which check the signature.
    const QString interface = arguments.isEmpty() ? QString() : arguments.at(0).toString();
    if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
        // Another interface name gets an empty map rather than an error, unlike Get, which refuses
        // it.
        Reply(connection, message.createReply(interface == QLatin1String(kInterface)
                                                  ? QVariant::fromValue(Properties())
                                                  : QVariant::fromValue(QVariantMap())));
        return true;
    }
    if (member == QLatin1String("Get") && message.signature() == QLatin1String("ss")) {
        const QVariantMap properties = Properties();
        const QString name = arguments.at(1).toString();
        if (interface != QLatin1String(kInterface) || !properties.contains(name)) {
            Reply(connection,
                  message.createErrorReply(
                      kInvalidArgs, QStringLiteral("No property %1 on %2").arg(name, interface)));
        } else {
            // Get is declared to return a variant, so the value is wrapped in QDBusVariant;
            // unwrapped, it would go out with its bare type.
            Reply(connection,
                  message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
        }
        return true;
    }
    // Refused whatever its signature, interface or property name, since no property can be written
    // over the bus.
    if (member == QLatin1String("Set")) {
        Reply(connection,
              message.createErrorReply(
                  "org.freedesktop.DBus.Error.PropertyReadOnly",
                  QStringLiteral("The properties of %1 are read-only").arg(kInterface)));
        return true;
    }
    // Every call on the properties interface is answered in this method, so it never returns
    // false.
    Reply(connection,
          message.createErrorReply("org.freedesktop.DBus.Error.UnknownMethod",
                                   QStringLiteral("No method %1 with signature \"%2\" on %3")
                                       .arg(member, message.signature(), kPropertiesInterface)));
    return true;
}

} // namespace torvik
