#pragma once

#include "skin/CVixImageDialog.h"

#include <QColor>
#include <QImage>
#include <functional>
#include <utility>
#include <vector>

namespace torvik::test {

// A page that records what its controls tell it, and can act while being told.
class RecordingPage : public CVixImageDialog {
public:
    bool OnSysCommand(int wParam, qintptr lParam) override {
        sysCommands.emplace_back(wParam, lParam);
        if (onSysCommand) {
            onSysCommand(wParam, lParam);
        }
        return false; // the default handling gets it too, as on a real page
    }
    bool OnCommand(int controlId) override {
        commands.push_back(controlId);
        return false;
    }

    std::vector<std::pair<int, qintptr>> sysCommands;
    std::vector<int> commands;
    std::function<void(int, qintptr)> onSysCommand;
};

// A picture of one colour, so a rendered pixel tells which picture was drawn.
inline QImage Solid(int width, int height, QColor color) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

// The rendered colour of a control at a point.
inline QColor PixelAt(QWidget& widget, int x, int y) {
    return widget.grab().toImage().pixelColor(x, y);
}

} // namespace torvik::test
