/*
 * Plain data naming an application in four ways, plus a flag for the program's own windows.
 */
#pragma once

#include <string>

namespace torvik {

struct ApplicationIdentity {
    std::string appId;
    std::string windowClass;
    std::string windowInstance;
    std::string executable;
};
struct ActiveWindow {
    ApplicationIdentity identity;
    bool ownProgram = false;
};

} // namespace torvik
