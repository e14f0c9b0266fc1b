#include "platform/services/PointerSettingsBackend.h"

#include "platform/services/GsettingsPointerSettings.h"
#include "platform/services/KdePointerSettings.h"
#include "platform/services/RecordPointerSettings.h"
#include "platform/services/X11PointerSettings.h"

#include <QGuiApplication>
#include <algorithm>

namespace torvik {

namespace {

constexpr int kMiddleMouseSpeed = 10;

class NoPointerSettings : public PointerSettingsBackend {
public:
    bool Apply(const PointerSettingValues& /*values*/) override { return false; }
    bool SetFullWindowDragging(bool /*on*/) override { return false; }
};

} // namespace

std::unique_ptr<PointerSettingsBackend> MakePointerSettingsBackend() {
    const QString choice = qEnvironmentVariable("TORVIK_POINTER_SETTINGS");
    const QString recordPrefix = "record:";
    if (choice.startsWith(recordPrefix)) {
        return std::make_unique<RecordPointerSettings>(choice.mid(recordPrefix.size()));
    }
    if (choice == "gsettings" || (choice.isEmpty() && GsettingsPointerSettings::Available())) {
        return std::make_unique<GsettingsPointerSettings>();
    }
    const bool onX11 = QGuiApplication::platformName() == "xcb";
    if (choice == "kde" || (choice.isEmpty() && KdePointerSettings::Available())) {
        return std::make_unique<KdePointerSettings>(onX11 ? std::make_unique<X11PointerSettings>()
                                                          : nullptr);
    }
    if (choice == "x11" || (choice.isEmpty() && onX11)) {
        return std::make_unique<X11PointerSettings>();
    }
    if (!choice.isEmpty() && choice != "none") {
        qWarning(
            "Unknown TORVIK_POINTER_SETTINGS \"%s\": desktop pointer settings stay as they are.",
            qPrintable(choice));
    }
    return std::make_unique<NoPointerSettings>();
}

bool CurrentDesktopIs(const QStringList& names) {
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':');
    for (const QString& desktop : desktops) {
        for (const QString& name : names) {
            if (desktop.contains(name, Qt::CaseInsensitive)) {
                return true;
            }
        }
    }
    return false;
}

double DesktopPointerSpeed(int mouseSpeed) {
    return std::clamp(static_cast<double>(mouseSpeed - kMiddleMouseSpeed) / kMiddleMouseSpeed, -1.0,
                      1.0);
}

} // namespace torvik
