#include "platform/services/PointerSettingsBackend.h"

#include "platform/services/GsettingsPointerSettings.h"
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
    if (choice == "x11" || (choice.isEmpty() && QGuiApplication::platformName() == "xcb")) {
        return std::make_unique<X11PointerSettings>();
    }
    if (!choice.isEmpty() && choice != "none") {
        qWarning(
            "Unknown TORVIK_POINTER_SETTINGS \"%s\": desktop pointer settings stay as they are.",
            qPrintable(choice));
    }
    return std::make_unique<NoPointerSettings>();
}

double DesktopPointerSpeed(int mouseSpeed) {
    return std::clamp(static_cast<double>(mouseSpeed - kMiddleMouseSpeed) / kMiddleMouseSpeed, -1.0,
                      1.0);
}

} // namespace torvik
