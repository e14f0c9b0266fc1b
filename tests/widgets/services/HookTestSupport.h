#pragma once

#include "skin/ControlMessages.h"

#include <QObject>
#include <QPoint>
#include <utility>
#include <vector>

namespace torvik::test {

// A hook target that writes down every KeyEventMessage posted to it: (virtual key, lParam).
class KeyLog : public QObject, public MessageReceiver {
public:
    bool OnKeyEventMessage(int virtualKey, qintptr lParam) override {
        keys.emplace_back(virtualKey, lParam);
        return true;
    }
    bool event(QEvent* event) override {
        return DispatchMessage(event, *this) || QObject::event(event);
    }

    std::vector<std::pair<int, qintptr>> keys;
};

using Keys = std::vector<std::pair<int, qintptr>>;
constexpr qintptr kDown = 0;
constexpr qintptr kUp = 0x80;

} // namespace torvik::test
