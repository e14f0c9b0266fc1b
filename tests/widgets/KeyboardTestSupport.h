#pragma once

#include "skin/ControlMessages.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <vector>

namespace torvik::test {

// Presses Tab (Shift+Tab when back) steps times on whatever has the focus and gives the control
// ID of each widget the focus lands on; -1 where no widget has it.
inline std::vector<int> TabWalk(int steps, bool back = false) {
    std::vector<int> visited;
    for (int i = 0; i < steps; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) {
            visited.push_back(-1);
            continue;
        }
        QTest::keyClick(focused, back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* now = QApplication::focusWidget();
        visited.push_back(now != nullptr ? ControlId(now) : -1);
    }
    return visited;
}

// A key pressed on the widget that has the focus.
inline void PressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* focused = QApplication::focusWidget()) {
        QTest::keyClick(focused, key, modifiers);
    }
}

} // namespace torvik::test
