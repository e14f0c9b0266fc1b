/*
 * Draws a gauge from a stretched background and a cut of the fill picture, sized by where the
 * value lies between minimum and maximum. The setters only store and ask for a repaint; all
 * limiting happens in paintEvent, so range and value may be set in any order.
 */
#include "skin/sliders/CVixProgressCtrl.h"

#include "skin/Skin.h"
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
    // Only a real change is announced, and value_ already holds it by then.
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
        painter.drawImage(rect(), ForDevice(*background_, painter));
    }
    if (!fill_) {
        return;
    }
    // The cut is in the skin's pixels; a sharp fill has more of its own in each.
    const QImage fill = ForDevice(*fill_, painter);
    // With a ratio of 2, a cut of 60 by 10 layout pixels reads 120 by 20 pixels of the picture.
    const qreal ratio = fill.devicePixelRatio();
    const auto source = [ratio](const QRect& cut) {
        return QRectF(QPointF(cut.topLeft()) * ratio, QSizeF(cut.size()) * ratio);
    };
    // A value past the maximum fills the whole control, one below the minimum none; the cut
    // never reaches past the fill picture.
    if (vertical_) {
        const int h = std::min(GaugeFillLength(height(), value_, minimum_, maximum_), height());
        if (h <= 0) {
            return;
        }
        // The cut is taken from the top of the picture and its top edge follows the level: in a
        // control 100 high with h = 30, the picture's first 30 rows are drawn from y = 70.
        const QRect cut = QRect(0, 0, width(), h).intersected(QRect(QPoint(), LayoutSize(fill)));
        if (!cut.isEmpty()) {
            painter.drawImage(QPointF(0, height() - h), fill, source(cut));
        }
    } else {
        const int w = std::min(GaugeFillLength(width(), value_, minimum_, maximum_), width());
        if (w <= 0) {
            return;
        }
        const QRect cut = QRect(0, 0, w, height()).intersected(QRect(QPoint(), LayoutSize(fill)));
        // Qt takes a source of zero size to mean the rest of the picture, so an empty cut must not
        // reach drawImage.
        if (!cut.isEmpty()) {
            painter.drawImage(QPointF(0, 0), fill, source(cut));
        }
    }
}

} // namespace torvik
