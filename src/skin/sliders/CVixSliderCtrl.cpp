/*
 * Shows one thumb on a track and reports its value to the parent. Drags and keys arrive from the
 * base class and meet in MoveToValue, while the owner's own changes go through SetPosition; both
 * share lastNotified_, so a value is not reported twice in a row.
 */
#include "skin/sliders/CVixSliderCtrl.h"

#include "skin/Skin.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/sliders/SliderMath.h"

#include <QPainter>
#include <algorithm>

namespace torvik {

CVixSliderCtrl::CVixSliderCtrl(QWidget* parent) : CVixSliderBase(parent) {}

void CVixSliderCtrl::SetPictures(std::optional<QImage> background,
                                 std::optional<QImage> thumbNormal,
                                 std::optional<QImage> thumbHover,
                                 std::optional<QImage> thumbDisabled) {
    background_ = std::move(background);
    thumbNormal_ = std::move(thumbNormal);
    thumbHover_ = std::move(thumbHover);
    thumbDisabled_ = std::move(thumbDisabled);
    update();
}

void CVixSliderCtrl::SetPosition(int v) {
    if (v == lastNotified_) {
        return;
    }
    position_ = v;
    // Set before Notify, so a parent that answers by setting the same value stops at the check
    // above instead of looping.
    lastNotified_ = v;
    update();
    Notify(v);
    AnnounceValue(this, v);
}

int CVixSliderCtrl::ThumbWidth() const {
    return thumbNormal_ ? LayoutSize(*thumbNormal_).width() : 0;
}

void CVixSliderCtrl::MoveToPointer(int x) {
    MoveToValue(SliderValueFromPointer(x, ThumbWidth(), 0, width(), Minimum(), Maximum(), Step()));
}

void CVixSliderCtrl::MoveToValue(int v) {
    // Stored before the parent hears of it, so the parent reads the new value.
    position_ = v;
    // Many pointer positions fall on one value, and only the first of them is reported. Repainting
    // is left to the base class, which calls update after the move.
    if (v != lastNotified_) {
        lastNotified_ = v;
        Notify(v);
        AnnounceValue(this, v);
    }
}

void CVixSliderCtrl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (background_) {
        painter.drawImage(rect(), ForDevice(*background_, painter));
    }

    const std::optional<QImage>* thumb = &thumbNormal_;
    if (VisualState() == SliderState::Disabled) {
        thumb = &thumbDisabled_;
    } else if (VisualState() != SliderState::Normal) {
        thumb = &thumbHover_;
    }
    // The normal picture sets the size for every state, so the thumb keeps its place and size when
    // its picture changes. Without it no thumb is drawn.
    const int w = ThumbWidth();
    const int h = thumbNormal_ ? LayoutSize(*thumbNormal_).height() : 0;
    const int centre = SliderThumbCentre(position_, w, 0, width(), Minimum(), Maximum());
    if (*thumb && w > 0 && h > 0) {
        // With centre = 50 and w = 21 the left edge is 50 - 10 = 40.
        painter.drawImage(QRect(centre - w / 2, 0, w, h), ForDevice(**thumb, painter));
    }
    if (ShowValue()) {
        // The text box is two thumbs wide but cut at the control's edges: w = 20 and centre = 10
        // give 0 to 30, not -10 to 30.
        DrawValueText(painter, position_, std::max(0, centre - w), h, std::min(width(), centre + w),
                      h + 20);
    }
    Ring().Paint(painter, rect());
}

} // namespace torvik
