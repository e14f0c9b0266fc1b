#pragma once

// The program's GNOME Shell extension as this user's shell has it: installed or not, on or off,
// and setting it up without root. GNOME Shell looks for extension folders only when it starts: a
// folder copied into a running shell is found at the next login, while an extension the shell
// knows turns on at once.

#include <QDBusConnection>
#include <QString>

namespace torvik {

inline constexpr const char* kGnomeExtensionUuid = "torvik-focus@torvik.github.io";

enum class GnomeExtensionState {
    NoShell,         // GNOME Shell is not on the session bus
    NotInstalled,    // no folder of it, neither the user's nor the system's
    Off,             // installed, the shell knows it, it is off
    WaitingForLogin, // installed (or on) but the shell has not read it yet: a new login
    Broken,          // the shell could not run it (an error, or not made for this version)
    Working,         // on and running
};

struct GnomeExtensionStatus {
    GnomeExtensionState state = GnomeExtensionState::NoShell;
    QString folder;       // where it is installed; empty when not
    QString shellVersion; // as the shell tells it
};

// What the user is told of a state.
QString GnomeExtensionStateText(GnomeExtensionState state);

// Blocks for the shell's answers (each at most a few seconds): call it off the user-interface
// thread.
GnomeExtensionStatus GnomeExtensionStatusOf(QDBusConnection bus);

struct GnomeExtensionSetup {
    bool done = false;
    GnomeExtensionState state = GnomeExtensionState::NoShell; // after the setup
    QString message; // what was done, or why not, in a sentence or two
};

// Installs the form the running shell takes into the user's extension folder unless the system
// has it, and turns it on (through the shell, else through its enabled-extensions setting).
// sourceFolder holds the forms ("scripts", "modules"), as share/torvik/gnome-shell does. Blocks
// like GnomeExtensionStatusOf.
GnomeExtensionSetup SetUpGnomeExtension(QDBusConnection bus, const QString& sourceFolder);

// share/torvik/gnome-shell beside the running program (the build tree mirrors it).
QString GnomeExtensionSourceFolder();

} // namespace torvik
