#pragma once

#include <QIcon>

namespace torvik {

// The program's icon (window and notification area): the mouse's outline in the skin's accent
// colour, drawn at the sizes desktops ask for, at one and two device pixels per pixel.
QIcon ProgramIcon();

} // namespace torvik
