/*
 * Starts a drag by asking the desktop to move the window and falls back to moving it by hand.
 * Press decides which: offset_ is set only for a move by hand, and Move does nothing without it.
 * Release and the next Press clear it.
 */
#include "skin/WindowDrag.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

namespace torvik {

void WindowDrag::Press(QWidget& window, QPoint globalPosition) {
    offset_.reset();
    if (!window.isWindow()) {
        // A dialog drawn inside its owner's window moves within it.
        offset_ = globalPosition - window.pos();
        return;
    }
    if (window.windowHandle() != nullptr && window.windowHandle()->startSystemMove()) {
        return;
    }
    if (QGuiApplication::platformName() != "wayland") {
        offset_ = globalPosition - window.pos();
    }
}

bool WindowDrag::Move(QWidget& window, QPoint globalPosition, Qt::MouseButtons buttons) {
    if (!offset_ || (buttons & Qt::LeftButton) == 0) {
        return false;
    }
    QPoint position = globalPosition - *offset_;
    if (const QWidget* owner = window.parentWidget(); owner != nullptr && !window.isWindow()) {
        // Never out of reach: it cannot be dragged back once outside.
        position.setX(std::clamp(position.x(), 0, std::max(0, owner->width() - window.width())));
        // The inner max keeps the upper bound at 0 when the window is taller than its owner, since
        // std::clamp needs low <= high.
        position.setY(std::clamp(position.y(), 0, std::max(0, owner->height() - window.height())));
    }
    window.move(position);
    return true;
}

void WindowDrag::Release() {
    offset_.reset();
}

} // namespace torvik
