#pragma once

#include "app/ProgramOptions.h"

namespace torvik {

class SingleInstance;

// The program from start to exit: one instance per user, the device chosen on the command line,
// the main window running until the tray menu's "Exit".
class CRavoApp {
public:
    CRavoApp(int argc, char** argv);
    // The process's exit code.
    int Run();

private:
    // instance: claimed already when the program is not rendering.
    int InitInstance(const ProgramOptions& options, SingleInstance& instance);

    int argc_;
    char** argv_;
};

} // namespace torvik
