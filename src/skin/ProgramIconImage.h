#pragma once

#include <QImage>

namespace torvik {

// The program's icon drawn at size x size pixels on a transparent ground: the mouse's outline in
// the skin's accent colour. The window and the tray use it, and torvik-skingen writes it into the
// icon theme at build time, so every place shows the same picture.
QImage ProgramIconImage(int size);

} // namespace torvik
