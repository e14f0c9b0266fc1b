#pragma once

// A Wayland window asks for attention by activating itself with a token that no input of the
// user backs: a compositor that will not bring it forward marks it instead (GNOME's "is ready"
// notice, the highlighted task of KDE Plasma, sway's urgent flag). Qt 6.4 does nothing for
// QWindow::alert on Wayland.

#include <QByteArray>

namespace torvik {

// A token from the compositor of WAYLAND_DISPLAY for a window of appId, asked over a connection
// of its own; empty when there is no compositor or it offers no activation. The compositor
// answers at once; one that did not would hang Qt's own connection to it as well.
QByteArray UnbackedActivationToken(const QByteArray& appId);

} // namespace torvik
