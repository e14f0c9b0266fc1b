#pragma once

// The X server's pointer settings, for X11 desktops other than GNOME.
//
//   acceleration  XChangePointerControl: factor 0 is 1/1 (none); otherwise the pointer moves
//                 2^factor times as fast (2 or 4) beyond the first threshold. X has one
//                 threshold, so level 3's second step is taken at the first.
//   speed         the "libinput Accel Speed" property (DesktopPointerSpeed) of every pointer
//                 driven by libinput, which also gets the "libinput Accel Profile Enabled"
//                 flat or adaptive profile; libinput does not use the core acceleration.
// X has no double-click time or wheel lines (those belong to each toolkit) and no say in how
// the window manager drags windows. Each call opens its own connection to the display.

#include "platform/services/PointerSettingsBackend.h"

#include <QString>
#include <array>

namespace torvik {

// The arguments of XChangePointerControl.
struct PointerControl {
    int numerator = 1;
    int denominator = 1;
    int threshold = 0;
    bool operator==(const PointerControl&) const = default;
};

class X11PointerSettings : public PointerSettingsBackend {
public:
    // displayName: the X display (":1"); empty for $DISPLAY.
    explicit X11PointerSettings(QString displayName = {});

    // False when no display could be opened.
    bool Apply(const PointerSettingValues& values) override;
    // Not an X setting: false.
    bool SetFullWindowDragging(bool on) override;

    static PointerControl ControlFor(const std::array<int, 3>& acceleration);

private:
    QString displayName_;
};

} // namespace torvik
