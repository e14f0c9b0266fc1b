#pragma once

// Startup notification on X11: a launcher that started a program with DESKTOP_STARTUP_ID shows
// that it is starting (a busy cursor, a spinner in the panel) until a window of that start maps
// or the start is said to be complete. A later start of this program ends without a window, so
// the running instance takes the start over: it marks its window with the start's id, which
// window managers answer by activating it with the launch's time (their focus-stealing
// prevention trusts that time, not the program's last input), and says the start is complete.

#include <QByteArray>
#include <QWidget>

namespace torvik {

// Does both for a top-level window; false when the program does not run on X11. startupId must
// be a token SingleInstance::ValidToken accepts.
bool TakeOverX11Startup(QWidget& window, const QByteArray& startupId);

} // namespace torvik
