/*
 * Picks the backend for desktop pointer settings in two steps. ChoosePointerSettings turns the
 * environment and the platform name into a plain PointerSettingsChoice without building anything;
 * MakePointerSettingsBackend then creates the matching object, which its caller owns and which is
 * never null. The two functions at the end keep no state.
 */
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

PointerSettingsChoice ChoosePointerSettings(const QString& platformName) {
    using Kind = PointerSettingsChoice::Kind;
    PointerSettingsChoice choice;
    choice.value = qEnvironmentVariable("TORVIK_POINTER_SETTINGS");
    // A variable set to the empty string counts as unset.
    choice.forced = !choice.value.isEmpty();
    choice.onX11 = platformName == "xcb";
    const QString recordPrefix = "record:";
    // The first match wins, so an unforced GNOME session on X11 gets Gsettings and not X11. A
    // forced name skips the Available() checks: "kde" gives Kde even where they would fail.
    if (choice.value.startsWith(recordPrefix)) {
        choice.kind = Kind::Record;
        choice.recordFile = choice.value.mid(recordPrefix.size());
    } else if (choice.value == "gsettings" ||
               (!choice.forced && GsettingsPointerSettings::Available())) {
        choice.kind = Kind::Gsettings;
    } else if (choice.value == "kde" || (!choice.forced && KdePointerSettings::Available())) {
        choice.kind = Kind::Kde;
    } else if (choice.value == "x11" || (!choice.forced && choice.onX11)) {
        choice.kind = Kind::X11;
    }
    return choice;
}

std::unique_ptr<PointerSettingsBackend> MakePointerSettingsBackend() {
    using Kind = PointerSettingsChoice::Kind;
    // Needs the QGuiApplication to exist already: before that the platform name is empty and onX11
    // would be false.
    const PointerSettingsChoice choice = ChoosePointerSettings(QGuiApplication::platformName());
    switch (choice.kind) {
    case Kind::Record:
        return std::make_unique<RecordPointerSettings>(choice.recordFile);
    case Kind::Gsettings:
        return std::make_unique<GsettingsPointerSettings>();
    case Kind::Kde:
        return std::make_unique<KdePointerSettings>(
            choice.onX11 ? std::make_unique<X11PointerSettings>() : nullptr);
    case Kind::X11:
        return std::make_unique<X11PointerSettings>();
    case Kind::None:
        break;
    }
    // Kind::None also stands for a forced word that matched nothing, and only that case warns.
    // Matching is case-sensitive, so "KDE" ends up here.
    if (choice.forced && choice.value != "none") {
        qWarning(
            "Unknown TORVIK_POINTER_SETTINGS \"%s\": desktop pointer settings stay as they are.",
            qPrintable(choice.value));
    }
    return std::make_unique<NoPointerSettings>();
}

bool CurrentDesktopIs(const QStringList& names) {
    // An unset variable splits into one empty entry, which contains no non-empty name, so the
    // answer is false.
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
    // The cast comes before the division to keep the fraction: 13 gives 0.3, not 0. Speed 1 gives
    // -0.9 and 20 gives 1.
    return std::clamp(static_cast<double>(mouseSpeed - kMiddleMouseSpeed) / kMiddleMouseSpeed, -1.0,
                      1.0);
}

} // namespace torvik
