/*
 * Links each non-null control to the one before it, so A, null, B gives A then B.
 */
#include "skin/FocusChain.h"

#include <QWidget>

namespace torvik {

void ChainFocus(std::span<QWidget* const> order) {
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        if (control == nullptr) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

} // namespace torvik
