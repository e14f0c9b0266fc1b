#pragma once

#include "skin/CVixImageDialog.h"

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QRect>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace torvik::test {

// A window that writes down every message its controls send, in order.
class RecordingWindow : public CVixImageDialog {
public:
    bool OnCommand(int controlId) override {
        log.push_back("command " + std::to_string(controlId));
        if (onCommand) {
            onCommand(controlId);
        }
        return true;
    }
    bool OnSysCommand(int wParam, qintptr lParam) override {
        log.push_back("sys " + std::to_string(wParam) + " " + std::to_string(lParam));
        if (onSysCommand) {
            onSysCommand(wParam, lParam);
        }
        return true;
    }

    std::vector<std::string> log;
    std::function<void(int)> onCommand;
    std::function<void(int, qintptr)> onSysCommand;
};

// A window that takes presses, standing for any other place of the program.
class PressSurface : public QWidget {
protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// Presses and releases as the window system delivers them: to the widget's window, where Qt's
// pop-up handling and the menus' pointer watch see them first. QTest's widget overloads hand them
// straight to the widget, past both.
inline void PressThroughWindow(QWidget& widget, QPoint at) {
    QTest::mousePress(widget.window()->windowHandle(), Qt::LeftButton, {},
                      widget.mapTo(widget.window(), at));
}
inline void ReleaseThroughWindow(QWidget& widget, QPoint at) {
    QTest::mouseRelease(widget.window()->windowHandle(), Qt::LeftButton, {},
                        widget.mapTo(widget.window(), at));
}
inline void ClickThroughWindow(QWidget& widget, QPoint at) {
    PressThroughWindow(widget, at);
    ReleaseThroughWindow(widget, at);
}

inline QImage SolidPicture(QColor color, QSize size = QSize(8, 8)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

// Whether any pixel of the area has exactly this colour (glyph cores are drawn solid).
inline bool HasPixel(const QImage& image, const QRect& area, QColor color) {
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (image.pixelColor(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

inline void ShowWindow(QWidget& window, const QRect& geometry) {
    window.setGeometry(geometry);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

} // namespace torvik::test
