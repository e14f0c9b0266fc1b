#pragma once

#include <QWidget>
#include <optional>

namespace torvik {

// On Wayland a window cannot place itself, and the compositor puts a dialog window in the middle
// of the screen, away from a window the user dragged elsewhere. There a dialog with an owner is
// drawn inside the owner's window instead, centred over it, as part of that window's surface.
bool DialogsInsideOwnerWindow();
// Tests: choose for every dialog made from now on; nullopt chooses by the platform again.
void SetDialogsInsideOwnerWindow(std::optional<bool> inside);

// For a modal dialog drawn inside its owner's window: a clear widget over the rest of that window,
// just under the dialog, that takes the presses, moves and wheel turns meant for the window (and
// never the focus), as a modal window of its own would keep them. The caller deletes it.
QWidget* MakeModalShield(QWidget& dialog);

} // namespace torvik
