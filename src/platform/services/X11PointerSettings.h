#pragma once

// The X server's pointer settings, for X11 desktops other than GNOME and Plasma, and for the
// running session under Plasma on X11.
//
//   acceleration  XChangePointerControl: factor 0 is 1/1 (none); otherwise the pointer moves
//                 2^factor times as fast (2 or 4) beyond the first threshold. X has one
//                 threshold, so level 3's second step is taken at the first.
//   speed         the "libinput Accel Speed" property (DesktopPointerSpeed) of every pointer
//                 driven by libinput, which also gets the "libinput Accel Profile Enabled"
//                 flat or adaptive profile; libinput does not use the core acceleration.
// Left alone, as the server has no such setting:
//   double-click  the toolkits read it from XSETTINGS (Net/DoubleClickTime), published by the
//                 one client owning the screen's settings selection, the desktop's settings
//                 daemon, where there is one; the server keeps no such value
//   wheel lines   the server sends each wheel step as a button press (4 and 5); how far a step
//                 scrolls is each toolkit's own choice
//   dragging      how windows move is the window manager's business
// Each call opens its own connection to the display.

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
