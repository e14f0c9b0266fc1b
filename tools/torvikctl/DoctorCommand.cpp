/*
 * Runs the diagnostic checks one after another and prints their results as text or JSON, with an
 * exit code drawn from the worst of them. The mouse check fills a FoundMouse that the later device
 * checks read, and the check for other programs sets a flag for the firmware check, so those four
 * keep their order. The desktop checks come last and share one session bus connection and one
 * platform name.
 */
#include "DoctorCommand.h"

#include "CommandLine.h"
#include "DoctorReport.h"
#include "JsonOutput.h"
#include "profiles/Folders.h"

#include <QCoreApplication>
#include <algorithm>
#include <iostream>

namespace torvikctl {

namespace {

constexpr const char* kHelp =
    "usage: torvikctl doctor [--json] [--device D]\n\n"
    "Tells why the mouse does or does not work here: the mouse found, the permission to open\n"
    "it, other programs holding it, its firmware, the data folders and files, and what the\n"
    "desktop offers (pointer settings, the window in front, a tray, the running program).\n"
    "Each check is one line, ok, warning or failed, with what to do. Exits with 0 when no\n"
    "check failed, else 1.\n\n"
    "  --json                       one JSON object: {\"format\": 1, \"checks\": [{\"name\",\n"
    "                               \"status\", \"detail\", \"hint\"}, ...]}\n"
    "  --device hidraw[:NODE]|sim:PATH\n"
    "                               the mouse to look at (default: $TORVIK_DEVICE, else "
    "hidraw)\n";

// Each check hands back a result instead of stopping the run, so a failed mouse check still leaves
// lines for the folders and the desktop. The order of the push_back calls is also the order of the
// printed lines and of the JSON list.
std::vector<CheckResult> RunChecks(const torvik::DeviceSelection& selection) {
    std::vector<CheckResult> checks;
    FoundMouse mouse;
    checks.push_back(CheckMouse(selection, mouse));
    checks.push_back(CheckPermission(mouse, UdevRuleFolders()));
    bool analysisElsewhere = false;
    checks.push_back(CheckOtherPrograms(mouse, analysisElsewhere));
    checks.push_back(CheckFirmware(selection, mouse, analysisElsewhere));
    checks.push_back(CheckProfileFiles(torvik::ProfileFolder()));
    checks.push_back(CheckMacroFiles(torvik::MacroFolder()));
    checks.push_back(CheckSettingsFiles(torvik::SettingsFolder()));

    // Qt's D-Bus wants an application object.
    int argc = 1;
    // QCoreApplication keeps referring to argc and argv, so these locals are declared before it
    // and outlive it. The array is writable because argv takes char*, which a string literal does
    // not convert to.
    char name[] = "torvikctl";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QString platform = SessionPlatform();
    checks.push_back(CheckPointerSettings(platform));
    checks.push_back(CheckFrontWindow(platform, bus));
    checks.push_back(CheckTray(platform, bus));
    checks.push_back(CheckProgram(bus));
    return checks;
}

} // namespace

int DoctorCommand(const std::vector<std::string>& rawArgs,
                  const std::optional<std::string>& device) {
    const Arguments args(rawArgs, {}, {kJsonFlag});
    if (args.Help()) {
        std::cout << kHelp;
        return kExitOk;
    }
    args.Positionals(0, 0);
    const std::optional<torvik::DeviceSelection> selection =
        torvik::DeviceSelection::Choose(device);
    if (!selection) {
        throw UsageError("--device takes " + std::string(torvik::kDeviceSelectionHelp));
    }
    const std::vector<CheckResult> checks = RunChecks(*selection);
    if (args.Flag(kJsonFlag)) {
        PrintJson(DoctorJson(checks));
    } else {
        std::cout << DoctorText(checks) << std::flush;
    }
    // A warning does not count: results of ok, warning, ok exit with 0, and a single failed one
    // turns that into 1.
    const bool failed = std::any_of(checks.begin(), checks.end(), [](const CheckResult& check) {
        return check.status == CheckStatus::Failed;
    });
    return failed ? kExitFailure : kExitOk;
}

} // namespace torvikctl
