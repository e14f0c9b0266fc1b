#include "skin/sliders/CVixProgressCtrl.h"

#include "skin/accessibility/SkinAccessibility.h"
#include "skin/sliders/SliderMath.h"

#include <QPainter>
#include <algorithm>

namespace torvik {

CVixProgressCtrl::CVixProgressCtrl(QWidget* parent) : QWidget(parent) {}

void CVixProgressCtrl::SetBackground(std::optional<QImage> picture) {
    background_ = std::move(picture);
    update();
}

void CVixProgressCtrl::SetFill(std::optional<QImage> picture) {
    fill_ = std::move(picture);
    update();
}

void CVixProgressCtrl::SetMinimum(int minimum) {
    minimum_ = minimum;
    update();
}

void CVixProgressCtrl::SetMaximum(int maximum) {
    maximum_ = maximum;
    update();
}

void CVixProgressCtrl::SetValue(int value) {
    if (value != value_) {
        value_ = value;
        AnnounceValue(this, value);
    }
    update();
}

void CVixProgressCtrl::SetVertical(bool vertical) {
    vertical_ = vertical;
    update();
}

void CVixProgressCtrl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (background_) {
        painter.drawImage(rect(), *background_);
    }
    if (!fill_) {
        return;
    }
    // A value past the maximum fills the whole control, one below the minimum none; the cut
    // never reaches past the fill picture.
    if (vertical_) {
        const int h = std::min(GaugeFillLength(height(), value_, minimum_, maximum_), height());
        if (h <= 0) {
            return;
        }
        const QRect cut = QRect(0, 0, width(), h).intersected(fill_->rect());
        if (!cut.isEmpty()) {
            painter.drawImage(QPoint(0, height() - h), *fill_, cut);
        }
    } else {
        const int w = std::min(GaugeFillLength(width(), value_, minimum_, maximum_), width());
        if (w <= 0) {
            return;
        }
        const QRect cut = QRect(0, 0, w, height()).intersected(fill_->rect());
        if (!cut.isEmpty()) {
            painter.drawImage(QPoint(0, 0), *fill_, cut);
        }
    }
}

} // namespace torvik
