#pragma once

#include <QStringList>

namespace skingen {

// Draws the program icon once per "SIZE=FILE" request: SIZE x SIZE pixels into the PNG file FILE,
// its folder made when missing. Throws std::runtime_error for a malformed request or a file that
// cannot be written.
void WriteProgramIcons(const QStringList& requests);

} // namespace skingen
