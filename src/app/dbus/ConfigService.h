#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace torvik {

// One row of the Profiles property, a(ubs).
struct BusProfile {
    uint number = 0;
    bool enabled = false;
    QString name;

    bool operator==(const BusProfile&) const = default;
};

QDBusArgument& operator<<(QDBusArgument& argument, const BusProfile& profile);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusProfile& profile);

// The running program on the session bus: the name io.github.torvik.Config, the object
// /io/github/torvik/Config, the interface io.github.torvik.Config1 as io.github.torvik.Config1.xml
// describes it. The properties are what the window knows, each change announced with
// PropertiesChanged; the two methods act as the window's own controls do, and none writes a file.
class ConfigService : public QDBusVirtualObject {
public:
    static constexpr const char* kServiceName = "io.github.torvik.Config";
    static constexpr const char* kObjectPath = "/io/github/torvik/Config";
    static constexpr const char* kInterface = "io.github.torvik.Config1";
    // The errors of SelectProfile.
    static constexpr const char* kUnknownProfile = "io.github.torvik.Config1.Error.UnknownProfile";
    static constexpr const char* kProfileDisabled =
        "io.github.torvik.Config1.Error.ProfileDisabled";
    static constexpr const char* kNotSelected = "io.github.torvik.Config1.Error.NotSelected";

    // How a SelectProfile ended: no error name when the mouse took it.
    struct Answer {
        QString errorName;
        QString message;
    };
    struct Program {
        // Selects profile (any number a caller sent) and calls answer once, later or at once.
        std::function<void(uint profile, std::function<void(const Answer&)> answer)> selectProfile;
        std::function<void(const QByteArray& activationToken)> showWindow;
    };

    explicit ConfigService(Program program, QObject* parent = nullptr);
    ~ConfigService() override;

    // Offers the object on connection and asks for the name, never waiting in the queue for it:
    // while another connection owns the name the object is withdrawn again and failed hears why.
    // Returns at once; the answer comes later.
    void Publish(const QDBusConnection& connection, std::function<void(const QString&)> failed);

    // Each changes the property and tells the bus, when the value is new.
    void SetConnected(bool connected);
    void SetFirmwareVersion(const QString& version);
    void SetActiveProfile(uint profile);
    void SetProfiles(const QList<BusProfile>& profiles);
    void SetAutomaticSwitching(bool on);

    uint ActiveProfile() const { return activeProfile_; }
    // The properties by name, as the bus gets them.
    QVariantMap Properties() const;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void Changed(const QString& name);
    bool HandleMethod(const QDBusMessage& message, const QDBusConnection& connection);
    bool HandleProperties(const QDBusMessage& message, const QDBusConnection& connection);

    Program program_;
    std::optional<QDBusConnection> connection_; // while the object is offered
    bool connected_ = false;
    QString firmwareVersion_;
    uint activeProfile_ = 0;
    QList<BusProfile> profiles_;
    bool automaticSwitching_ = false;
};

} // namespace torvik

Q_DECLARE_METATYPE(torvik::BusProfile)
