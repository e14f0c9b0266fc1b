#pragma once

#include "platform/services/InputHooks.h"

#include <QPoint>
#include <utility>
#include <vector>

namespace torvik::test {

using Keys = std::vector<std::pair<int, bool>>;
constexpr bool kDown = false;
constexpr bool kUp = true;

// Writes down every key its hook hears: (virtual key, released).
struct KeyLog {
    KeyCallback Hook() {
        return [this](int virtualKey, bool released) {
            keys.emplace_back(virtualKey, released);
        };
    }

    Keys keys;
};

} // namespace torvik::test
