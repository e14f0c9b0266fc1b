#include "GnomeExtensionCommand.h"

#include "CommandLine.h"
#include "platform/activewindow/GnomeShellExtension.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <iostream>

namespace torvikctl {

namespace {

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

} // namespace

int GnomeExtensionCommand(const std::string& action) {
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
        const torvik::GnomeExtensionStatus status = torvik::GnomeExtensionStatusOf(bus);
        std::cout << "state: " << StateName(status.state) << "\n"
                  << torvik::GnomeExtensionStateText(status.state).toStdString() << "\n";
        if (!status.folder.isEmpty()) {
            std::cout << "folder: " << status.folder.toStdString() << "\n";
        }
        return kExitOk;
    }
    const torvik::GnomeExtensionSetup setup =
        torvik::SetUpGnomeExtension(bus, torvik::GnomeExtensionSourceFolder());
    if (!setup.done) {
        throw CommandError(setup.message.toStdString());
    }
    std::cout << "state: " << StateName(setup.state) << "\n" << setup.message.toStdString() << "\n";
    return kExitOk;
}

} // namespace torvikctl
