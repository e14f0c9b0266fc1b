#pragma once

#include "app/ProgramOptions.h"

#include <QByteArray>

namespace torvik {

// The program from start to exit: one instance per user, the device chosen on the command line,
// the main window running until the tray menu's "Exit".
class CRavoApp {
public:
    CRavoApp(int argc, char** argv);
    // The process's exit code.
    int Run();

private:
    // activationToken: what the launcher gave this start, handed to a running instance.
    int InitInstance(const ProgramOptions& options, const QByteArray& activationToken);

    int argc_;
    char** argv_;
};

} // namespace torvik
