#include "skin/sliders/CVixSliderCtrl3D.h"

#include "skin/Skin.h"
#include "skin/sliders/SliderMath.h"

#include <QPainter>
#include <algorithm>

namespace torvik {

CVixSliderCtrl3D::CVixSliderCtrl3D(QWidget* parent) : CVixSliderBase(parent) {}

void CVixSliderCtrl3D::SetPictures(std::optional<QImage> background, std::optional<QImage> thumb1,
                                   std::optional<QImage> thumb2, std::optional<QImage> thumb3) {
    background_ = std::move(background);
    thumbPictures_ = {std::move(thumb1), std::move(thumb2), std::move(thumb3)};
    update();
}

int CVixSliderCtrl3D::Index(int thumb) {
    return std::clamp(thumb, 1, kThumbs) - 1;
}

int CVixSliderCtrl3D::ThumbValue(int thumb) const {
    return values_[Index(thumb)];
}

int CVixSliderCtrl3D::LastNotified(int thumb) const {
    return lastNotified_[Index(thumb)];
}

void CVixSliderCtrl3D::SetThumb(int thumb, int v, bool notify) {
    if (thumb < 1 || thumb > kThumbs) {
        return;
    }
    v = std::clamp(v, Minimum(), std::max(Minimum(), Maximum()));
    const int i = Index(thumb);
    if (v == lastNotified_[i]) {
        return;
    }
    values_[i] = v;
    lastNotified_[i] = v;
    update();
    if (notify) {
        Notify(v | thumb << 16);
    }
}

QSize CVixSliderCtrl3D::ThumbSize(int thumb) const {
    const std::optional<QImage>& picture = thumbPictures_[Index(thumb)];
    return picture ? LayoutSize(*picture) : QSize(0, 0);
}

QRect CVixSliderCtrl3D::ThumbRect(int thumb) const {
    const QSize size = ThumbSize(thumb);
    // Every thumb is placed as if it were as wide as thumb 1, which the artwork assumes.
    const int centre = SliderThumbCentre(ThumbValue(thumb), ThumbSize(1).width(), 0, width(),
                                         Minimum(), Maximum());
    int left = centre - size.width() / 2;
    int right = centre + size.width() / 2;
    const int top = (ThumbSize(3).height() - size.height()) / 2;
    if (left < 0) {
        right -= left;
        left = 0;
    } else if (right > width()) {
        left -= right - width();
        right = width();
    }
    return QRect(QPoint(left, top), QSize(right - left, size.height()));
}

int CVixSliderCtrl3D::ThumbAt(QPoint position) const {
    for (int thumb = 1; thumb <= kThumbs; ++thumb) {
        if (ThumbRect(thumb).contains(position)) {
            return thumb;
        }
    }
    return 0;
}

void CVixSliderCtrl3D::BeginDrag(QPoint position) {
    activeThumb_ = ThumbAt(position);
}

void CVixSliderCtrl3D::MoveToPointer(int x) {
    if (activeThumb_ == 0) {
        return;
    }
    const int i = Index(activeThumb_);
    const int v = SliderValueFromPointer(x, ThumbSize(activeThumb_).width(), 0, width(), Minimum(),
                                         Maximum(), Step());
    // Stored before the parent hears of it: the parent copies the thumbs while handling it.
    values_[i] = v;
    if (v != lastNotified_[i]) {
        lastNotified_[i] = v;
        Notify(v | activeThumb_ << 16);
    }
}

void CVixSliderCtrl3D::EndDrag() {
    activeThumb_ = 0;
}

void CVixSliderCtrl3D::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (background_) {
        painter.drawImage(rect(), ForDevice(*background_, painter));
    }
    // Thumb 1 last, so it lies on top where thumbs overlap, matching the hit order.
    for (int thumb = kThumbs; thumb >= 1; --thumb) {
        const std::optional<QImage>& picture = thumbPictures_[Index(thumb)];
        const QRect place = ThumbRect(thumb);
        if (picture && !place.isEmpty()) {
            painter.drawImage(place, ForDevice(*picture, painter));
        }
    }
    if (ShowValue()) {
        for (int thumb = kThumbs; thumb >= 1; --thumb) {
            const QRect place = ThumbRect(thumb);
            const int bottom = place.top() + place.height();
            DrawValueText(painter, ThumbValue(thumb), std::max(0, place.left() - 10), bottom,
                          std::min(width(), place.left() + place.width() + 10), bottom + 20);
        }
    }
}

} // namespace torvik
