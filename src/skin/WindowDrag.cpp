#include "skin/WindowDrag.h"

#include <QGuiApplication>
#include <QWindow>

namespace torvik {

void WindowDrag::Press(QWidget& window, QPoint globalPosition) {
    offset_.reset();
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
    window.move(globalPosition - *offset_);
    return true;
}

void WindowDrag::Release() {
    offset_.reset();
}

} // namespace torvik
