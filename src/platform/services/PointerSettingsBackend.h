#pragma once

// Desktop pointer settings: where a profile's double-click time, pointer speed, wheel lines and
// acceleration (computed by ApplyWindowsMouseSettings) and full-window dragging go.
//
// Backends, each in its own file:
//   record:FILE  RecordPointerSettings.h, one line per call (tests)
//   gsettings    GsettingsPointerSettings.h, GNOME's mouse settings
//   kde          KdePointerSettings.h, KDE Plasma's kdeglobals and kcminputrc
//   x11          X11PointerSettings.h, the X server's pointer acceleration and libinput speed
//   none         nothing is changed; every call reports false
// Where the desktop has no such setting, that value is left alone: wheel lines on GNOME and
// bare X11, a page per wheel step on Plasma, double-click time on bare X11. Each backend's
// header says why.

#include "profiles/PointerSettings.h"

#include <QStringList>
#include <memory>

namespace torvik {

// Where a profile's desktop pointer settings go.
class PointerSettingsBackend {
public:
    virtual ~PointerSettingsBackend() = default;
    // Double-click time, pointer speed, wheel lines and acceleration. False when the desktop
    // took none of them.
    virtual bool Apply(const PointerSettingValues& values) = 0;
    // Windows move with their contents while dragged.
    virtual bool SetFullWindowDragging(bool on) = 0;
};

// Which backend serves a program running on Qt's platform plugin platformName ("xcb",
// "wayland"), from TORVIK_POINTER_SETTINGS: "record:FILE" appends each call to FILE as a line
// (tests); "gsettings", "kde", "x11" or "none" force a backend; any other value counts as "none".
// Unset: GNOME's gsettings on a GNOME desktop whose schemas are installed, else Plasma's files on a
// KDE desktop with kwriteconfig6 or kwriteconfig5, else X11 pointer control on X11, else none.
struct PointerSettingsChoice {
    enum class Kind { Record, Gsettings, Kde, X11, None };
    Kind kind = Kind::None;
    bool forced = false; // named by TORVIK_POINTER_SETTINGS
    QString value;       // TORVIK_POINTER_SETTINGS as set
    QString recordFile;  // Record only
    bool onX11 = false;  // the program runs on X11
};
PointerSettingsChoice ChoosePointerSettings(const QString& platformName);

// The backend ChoosePointerSettings picks for this program. On X11, Plasma's backend also changes
// the running server as the x11 one does, since Plasma reads its files only at login there.
std::unique_ptr<PointerSettingsBackend> MakePointerSettingsBackend();

// True when XDG_CURRENT_DESKTOP, a colon-separated list, has an entry containing one of the
// names (case-insensitive): "ubuntu:GNOME" is GNOME, "KDE" is Plasma.
bool CurrentDesktopIs(const QStringList& names);

// The desktop's pointer speed, -1 (slowest) .. 1 (fastest) with 0 in the middle, for the Windows
// mouse speed 1..20 whose middle is 10: (speed - 10) / 10, limited to -1..1.
double DesktopPointerSpeed(int mouseSpeed);

} // namespace torvik
