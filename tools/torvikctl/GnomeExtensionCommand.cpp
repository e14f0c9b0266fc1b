/*
 * Shows the state of the GNOME Shell extension or sets it up, over the session bus. Both actions
 * end in the same printer, which writes either plain lines or one JSON object. A setup that does
 * not succeed leaves as an exception instead, before anything is printed here.
 */
#include "GnomeExtensionCommand.h"

#include "CommandLine.h"
#include "JsonOutput.h"
#include "platform/activewindow/GnomeShellExtension.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <iostream>

namespace torvikctl {

namespace {

// These words go out in both the text and the JSON output, so scripts may depend on them; changing
// one changes the output format. They differ from the enum names in places: WaitingForLogin is
// "next-login" and Broken is "failed".
const char* StateName(torvik::GnomeExtensionState state) {
    switch (state) {
    case torvik::GnomeExtensionState::NoShell:
        return "no-shell";
    case torvik::GnomeExtensionState::NotInstalled:
        return "not-installed";
    case torvik::GnomeExtensionState::Off:
        return "off";
    case torvik::GnomeExtensionState::WaitingForLogin:
        return "next-login";
    case torvik::GnomeExtensionState::Broken:
        return "failed";
    case torvik::GnomeExtensionState::Working:
        return "working";
    }
    return "";
}

void PrintState(torvik::GnomeExtensionState state, const QString& text, const QString& folder,
                bool json) {
    if (json) {
        // The folder key is present even without a folder, with null as its value; the text form
        // leaves its line out.
        PrintJson({{"state", StateName(state)},
                   {"text", text},
                   {"folder", folder.isEmpty() ? QJsonValue() : QJsonValue(folder)}});
        return;
    }
    std::cout << "state: " << StateName(state) << "\n" << text.toStdString() << "\n";
    if (!folder.isEmpty()) {
        std::cout << "folder: " << folder.toStdString() << "\n";
    }
}

} // namespace

int GnomeExtensionCommand(const std::string& action, bool json) {
    if (action != "install" && action != "status") {
        throw UsageError("gnome-extension takes install or status");
    }
    // Qt's D-Bus wants an application object.
    int argc = 1;
    char name[] = "torvikctl";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (action == "status") {
        // Asking for the state succeeds whatever the state is, so even "failed" or "no-shell"
        // exits with kExitOk.
        const torvik::GnomeExtensionStatus status = torvik::GnomeExtensionStatusOf(bus);
        PrintState(status.state, torvik::GnomeExtensionStateText(status.state), status.folder,
                   json);
        return kExitOk;
    }
    const torvik::GnomeExtensionSetup setup =
        torvik::SetUpGnomeExtension(bus, torvik::GnomeExtensionSourceFolder());
    if (!setup.done) {
        throw CommandError(setup.message.toStdString());
    }
    PrintState(setup.state, setup.message, QString(), json);
    return kExitOk;
}

} // namespace torvikctl
