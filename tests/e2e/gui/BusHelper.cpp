// torvik-e2e-bus: the other programs on the session bus the D-Bus tests need.
//   notifications OUT  a notification server (org.freedesktop.Notifications): a line of OUT for
//                      each notification shown, "id=N replaces=N app=.. icon=.. summary=..
//                      body=.. transient=true|false"; each gets the next id from 1
//   properties OUT     a line "NAME=VALUE" of OUT for each property in each PropertiesChanged
//                      of TORVIK Config's object
//   own NAME OUT       owns NAME on the bus, as another program could
// Each writes "ready" as OUT's first line once it does its work, and runs until it is stopped.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

// Each line is flushed as it is written, because the tests read the file while this process is
// still running; a buffered line would look like a missing signal.
class Output {
public:
    explicit Output(const QString& path) : file_(path) {
        // Truncating drops what an earlier helper left, so "ready" is again the first line.
        file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    void Line(const QString& line) {
        file_.write((line + QLatin1Char('\n')).toUtf8());
        file_.flush();
    }

private:
    QFile file_;
};

// A variant's value as text; the Profiles' a(ubs) as "(1 true Name)(2 ...)".
QString Text(const QVariant& value) {
    // QtDBus hands over plain types already converted, but leaves a composite such as an array of
    // structs marshalled in a QDBusArgument, which has to be walked by hand.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return value.toString();
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    QString text;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint number = 0;
        bool enabled = false;
        QString name;
        argument.beginStructure();
        // The reads must follow the order of the struct's signature: number, flag, name. The
        // struct (3, true, "Slot 2") becomes "(3 true Slot 2)".
        argument >> number >> enabled >> name;
        argument.endStructure();
        // The flag and the name go in with one arg() call, so a "%" sequence inside a profile's
        // name is not taken for a placeholder.
        text += QStringLiteral("(%1 %2 %3)").arg(number).arg(enabled ? "true" : "false", name);
    }
    argument.endArray();
    return text;
}

// Handles the raw calls by member name, without an adaptor class. What it records goes to the
// shared Output, which must outlive it.
class NotificationServer : public QDBusVirtualObject {
public:
    explicit NotificationServer(Output& out) : out_(out) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QList<QVariant> args = message.arguments();
        // Notify's arguments are app name, replaced id, icon, summary, body, actions, hints and
        // timeout; the actions (5) and the timeout (7) are not recorded.
        if (message.member() == QLatin1String("Notify") && args.size() == 8) {
            const QDBusArgument hintsArgument = args.at(6).value<QDBusArgument>();
            QVariantMap hints;
            hintsArgument >> hints;
            // A replacing notification gets a new id too, so a second one that replaces the first
            // shows as "id=2 replaces=1".
            const uint id = ++lastId_;
            out_.Line(QStringLiteral("id=%1 replaces=%2 app=%3 icon=%4 summary=%5 body=%6 "
                                     "transient=%7")
                          .arg(id)
                          .arg(args.at(1).toUInt())
                          .arg(args.at(0).toString(), args.at(2).toString(), args.at(3).toString(),
                               args.at(4).toString(),
                               hints.value(QStringLiteral("transient")).toBool()
                                   ? QStringLiteral("true")
                                   : QStringLiteral("false")));
            // The line is in the file before the reply leaves, so a caller that has its id can
            // rely on the record. The id goes back as a uint, the type the specification gives it.
            connection.send(message.createReply(QVariant::fromValue(id)));
            return true;
        }
        if (message.member() == QLatin1String("GetCapabilities")) {
            connection.send(message.createReply(QStringList{QStringLiteral("body")}));
            return true;
        }
        if (message.member() == QLatin1String("GetServerInformation")) {
            connection.send(message.createReply(
                QList<QVariant>{QStringLiteral("torvik-e2e-bus"), QStringLiteral("test"),
                                QStringLiteral("1"), QStringLiteral("1.2")}));
            return true;
        }
        // False tells QtDBus that the call was not handled here.
        return false;
    }

private:
    Output& out_;
    uint lastId_ = 0;
};

// Turns each PropertiesChanged signal into lines. Slots are found by their signature text, so
// Changed() must keep matching the SLOT() string in main().
class PropertyListener : public QObject {
    Q_OBJECT
public:
    explicit PropertyListener(Output& out) : out_(out) {}
public slots:
    void Changed(const QDBusMessage& message) {
        const QList<QVariant> args = message.arguments();
        // The signal carries the interface name, the changed values and the invalidated names;
        // only the changed values are used, and a shorter message is ignored.
        if (args.size() < 2) {
            return;
        }
        QVariantMap changed;
        args.at(1).value<QDBusArgument>() >> changed;
        // QVariantMap is sorted by key, so the properties of one signal come out in alphabetical
        // order, whatever order they were sent in.
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            out_.Line(it.key() + QLatin1Char('=') + Text(it.value()));
        }
    }

private:
    Output& out_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: torvik-e2e-bus notifications|properties OUT | own NAME OUT\n", stderr);
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fputs("torvik-e2e-bus: no session bus\n", stderr);
        return 1;
    }
    // OUT is the last argument in each mode, also after the extra NAME of "own". It is declared
    // before the server and the listener, which keep references to it.
    Output out(args.last());
    NotificationServer server(out);
    PropertyListener listener(out);
    bool working = false;
    if (args.at(1) == QLatin1String("notifications")) {
        // The object is registered before the name, so nobody who sees the name appear can call it
        // and find no object.
        working = bus.registerVirtualObject("/org/freedesktop/Notifications", &server) &&
                  bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    } else if (args.at(1) == QLatin1String("properties")) {
        // The empty service name matches any sender, so the listener need not know the program's
        // connection.
        working = bus.connect({}, QStringLiteral("/io/github/torvik/Config"),
                              QStringLiteral("org.freedesktop.DBus.Properties"),
                              QStringLiteral("PropertiesChanged"), &listener,
                              SLOT(Changed(QDBusMessage)));
    } else if (args.at(1) == QLatin1String("own") && args.size() == 4) {
        // Registration does not queue: it fails when another connection already owns the name. The
        // name is then held until this process ends.
        working = bus.registerService(args.at(2));
    }
    // An unknown mode, or "own" without both its arguments, also ends here, since nothing set the
    // flag.
    if (!working) {
        std::fprintf(stderr, "torvik-e2e-bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    out.Line(QStringLiteral("ready"));
    return QCoreApplication::exec();
}

#include "BusHelper.moc"
