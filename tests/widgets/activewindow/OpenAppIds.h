#pragma once

#include "platform/activewindow/ActiveWindowWatcher.h"

#include <string>
#include <vector>

namespace torvik::test {

// The app ids of the applications a watcher reports open, in its order.
inline std::vector<std::string> OpenAppIds(const ActiveWindowWatcher& watcher) {
    std::vector<std::string> ids;
    for (const OpenApplication& application : watcher.OpenApplications()) {
        ids.push_back(application.identity.appId);
    }
    return ids;
}

} // namespace torvik::test
