#pragma once

// KDE Plasma's pointer settings, written with kwriteconfig6 (or kwriteconfig5) into the files
// Plasma reads them from:
//   kdeglobals [KDE]
//     DoubleClickInterval  the double-click time in ms
//     WheelScrollLines     lines per wheel step; left alone for a page per step, which Plasma
//                          has no setting for. Qt widgets cut a larger count down to a page, but
//                          Qt Quick views scroll the whole count, so no number stands for a page.
//   kcminputrc [Mouse], which Plasma on X11 applies to every libinput pointer at login
//     XLbInptPointerAcceleration  DesktopPointerSpeed of the mouse speed
//     XLbInptAccelProfileFlat     true when the acceleration factor is 0
//   kcminputrc [Libinput][vendor][product][name], which KWin on Wayland keeps for each device
//     PointerAcceleration         DesktopPointerSpeed of the mouse speed
//     PointerAccelerationProfile  1 (flat) when the acceleration factor is 0, else 2 (adaptive)
// Plasma has one curve per profile, so the three acceleration levels feel alike, as on GNOME.
//
// The Wayland groups are those of the TORVIK's pointer devices (vendor and product in decimal,
// the kernel's device name) found in the input device list at each Apply: other mice keep their
// own settings, and while the mouse is unplugged its speed waits for the next Apply.
//
// The runs go one after another, each waited for, and then the KGlobalSettings notifyChange
// signal (settings changed, mouse) goes out on the session bus through dbus-send: KWin then
// rereads kcminputrc for every pointer, and KDE applications reread the double-click time and
// wheel lines. Other applications see them when started again. On X11, where Plasma reads
// kcminputrc only at login, the live backend given changes the running server.
//
// KWin always moves windows with their contents (it has no setting to turn that off).

#include "platform/services/PointerSettingsBackend.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace torvik {

class KdePointerSettings : public PointerSettingsBackend {
public:
    // live: applies the values to the running session as well (X11), or null.
    // inputDevices: the kernel's input device list, as /proc/bus/input/devices has it.
    explicit KdePointerSettings(std::unique_ptr<PointerSettingsBackend> live = nullptr,
                                QString inputDevices = "/proc/bus/input/devices");

    // True when a value reached Plasma's files or the live backend took it.
    bool Apply(const PointerSettingValues& values) override;
    // KWin cannot turn it off: true when asked to turn it on.
    bool SetFullWindowDragging(bool on) override;

    // A KDE desktop (XDG_CURRENT_DESKTOP) with kwriteconfig6 or kwriteconfig5.
    static bool Available();
    // Each run for these values, the program first: the writer's runs, then dbus-send's notice.
    static std::vector<QStringList> Commands(const PointerSettingValues& values,
                                             const QString& writer,
                                             const QStringList& pointerNames);
    // The names of the TORVIK's pointer devices (those with a "mouse" handler) in a list shaped
    // like /proc/bus/input/devices.
    static QStringList PointerNames(const QString& inputDevices);

private:
    std::unique_ptr<PointerSettingsBackend> live_;
    QString inputDevices_;
};

} // namespace torvik
