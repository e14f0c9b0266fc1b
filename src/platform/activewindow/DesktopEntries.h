#pragma once

// The installed desktop entries (freedesktop .desktop files) that name an application and give
// its icon, found from what a window tells about itself.

#include "platform/activewindow/ActiveWindowWatcher.h"

namespace torvik {

// The application's name and icon: from the desktop entry named after its app id, its window
// class or instance (as is, then in lower case), else the one whose StartupWMClass is its window
// class; without one, its app id or class and the theme's icon of that name.
OpenApplication DescribeApplication(const ApplicationIdentity& identity);

// Adds the application unless one with the same identity is there already.
void AddOpenApplication(std::vector<OpenApplication>& applications,
                        const ApplicationIdentity& identity);

} // namespace torvik
