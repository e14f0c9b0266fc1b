#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

namespace torvik {

// Moves a captionless window while the user drags it by its background. The desktop moves it
// where it can (X11 with a window manager, Wayland), so that it snaps and stays on screen as any
// window does; where it cannot (X11 without a window manager) the window follows the pointer.
// Wayland places windows itself, so there it is the desktop's move or none. A dialog drawn inside
// its owner's window follows the pointer within that window.
class WindowDrag {
public:
    // A left press on the window's background, at this global position.
    void Press(QWidget& window, QPoint globalPosition);
    // The pointer moved with these buttons held: true when the window followed it.
    bool Move(QWidget& window, QPoint globalPosition, Qt::MouseButtons buttons);
    void Release();

private:
    std::optional<QPoint> offset_; // pointer to window origin, while dragging by hand
};

} // namespace torvik
