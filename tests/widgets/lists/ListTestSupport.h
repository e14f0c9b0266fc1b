#pragma once

#include "skin/ControlMessages.h"

#include <QImage>
#include <QWidget>
#include <utility>
#include <vector>

namespace torvik::test {

// A window that records the system commands its controls send it.
class RecordingParent : public QWidget, public MessageReceiver {
public:
    bool OnSysCommand(int wParam, qintptr lParam) override {
        commands.emplace_back(wParam, lParam);
        return true;
    }
    std::vector<std::pair<int, qintptr>> commands;

protected:
    bool event(QEvent* event) override {
        return DispatchMessage(event, *this) || QWidget::event(event);
    }
};

// A picture of one colour, so a rendered pixel tells which picture was drawn.
inline QImage Solid(int width, int height, QColor color) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

} // namespace torvik::test
