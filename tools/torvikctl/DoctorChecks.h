#pragma once

// The checks of "torvikctl doctor": why the mouse does or does not work here. Each check looks at
// one thing and says what it found and what to do about it. None of them waits long: every bus
// call has a short timeout, and only the firmware check talks with the mouse, with the same
// waits as every other torvikctl command.

#include "platform/DeviceSelection.h"

#include <QDBusConnection>
#include <QString>
#include <string>
#include <vector>

namespace torvikctl {

enum class CheckStatus { Ok, Warning, Failed };
// "ok", "warning", "failed".
const char* CheckStatusName(CheckStatus status);

struct CheckResult {
    std::string name; // a stable key: "mouse", "permission", ...
    CheckStatus status = CheckStatus::Ok;
    std::string detail; // what was found
    std::string hint;   // what to do; empty when nothing is to be done
};

// What the mouse check found, for the checks after it.
struct FoundMouse {
    bool found = false;
    bool simulator = false;
    std::string path;        // the hidraw node or the simulator's socket
    std::string lockPath;    // the file the machine-wide claims are taken on
    bool identified = false; // its IDs and descriptor were read: not so when it cannot be opened
    bool usable = false;     // identified, and declares reports this program can talk with
};

// The udev rule that lets the user at the desktop open the mouse.
inline constexpr const char* kUdevRuleName = "60-torvik.rules";
// The folders udev reads rules from, in its order.
std::vector<std::string> UdevRuleFolders();

// The mouse's node (or the simulator) with its IDs, interface and declared report lengths.
CheckResult CheckMouse(const torvik::DeviceSelection& selection, FoundMouse& found);
// Whether this user may open it, and whether the udev rule is installed where udev reads it
// (one of ruleFolders).
CheckResult CheckPermission(const FoundMouse& found, const std::vector<std::string>& ruleFolders);
// Whether another program holds the mouse now (an exchange that does not end, a surface
// analysis), naming it as far as /proc shows it. analysisElsewhere tells the firmware check.
CheckResult CheckOtherPrograms(const FoundMouse& found, bool& analysisElsewhere);
// The firmware version against the one this program needs.
CheckResult CheckFirmware(const torvik::DeviceSelection& selection, const FoundMouse& found,
                          bool analysisElsewhere);

// The profile, macro and settings folders: writable, and every file in them readable.
CheckResult CheckProfileFiles(const std::string& folder);
CheckResult CheckMacroFiles(const std::string& folder);
CheckResult CheckSettingsFiles(const std::string& folder);

// The Qt platform plugin the program would run on in this session ("xcb", "wayland"), as Qt
// picks it: QT_QPA_PLATFORM, else Wayland in a Wayland session, else X11 where there is a
// display; empty without a desktop.
QString SessionPlatform();
// The desktop, for a program on platform: which backend takes the pointer settings, which one
// tells the window in front for automatic switching, whether a tray is there, and whether the
// program runs (its name on the session bus). bus may be disconnected.
CheckResult CheckPointerSettings(const QString& platform);
CheckResult CheckFrontWindow(const QString& platform, QDBusConnection bus);
CheckResult CheckTray(const QString& platform, QDBusConnection bus);
CheckResult CheckProgram(QDBusConnection bus);

// The program's name on the session bus while it runs.
inline constexpr const char* kProgramBusName = "io.github.torvik.Config";
// A bus call is given up after this long.
inline constexpr int kBusTimeoutMs = 2000;

} // namespace torvikctl
