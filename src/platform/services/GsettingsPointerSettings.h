#pragma once

// GNOME's mouse settings through the gsettings tool, schema org.gnome.desktop.peripherals.mouse:
//   double-click   the double-click time in ms
//   speed          DesktopPointerSpeed of the mouse speed
//   accel-profile  'flat' when the acceleration factor is 0, else 'adaptive' (GNOME has one
//                  curve, so the three levels feel alike)
// The schema has no wheel-lines setting (GTK decides how far a wheel step scrolls), so that value
// is left alone; GNOME always drags windows with their contents.
// Each value is one gsettings process started detached with a fixed argument list, never
// through a shell; nothing waits for it.

#include "platform/services/PointerSettingsBackend.h"

#include <QStringList>
#include <vector>

namespace torvik {

class GsettingsPointerSettings : public PointerSettingsBackend {
public:
    // True when the calls would reach a setting.
    bool Apply(const PointerSettingValues& values) override;
    // GNOME cannot turn it off: true when asked to turn it on.
    bool SetFullWindowDragging(bool on) override;

    // A GNOME desktop (XDG_CURRENT_DESKTOP) with the gsettings tool and the mouse schema.
    static bool Available();
    // The arguments of each gsettings run for these values.
    static std::vector<QStringList> Commands(const PointerSettingValues& values);
};

} // namespace torvik
