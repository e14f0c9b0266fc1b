/*
 * Places, hit-tests, moves and paints three picture thumbs that share one track. ThumbRect turns a
 * stored value into a rectangle for both ThumbAt and paintEvent, so a thumb is hit where it is
 * drawn. BeginDrag picks the thumb that MoveToPointer then moves until EndDrag, while the keys
 * move keyThumb_ through MoveToValue; both ways meet in MoveThumbTo. Values set by code come in
 * through SetThumb, which clamps them and can leave the parent unnotified. Both setters leave a
 * thumb's entries in values_ and lastNotified_ equal.
 */
#include "skin/sliders/CVixSliderCtrl3D.h"

#include "skin/Skin.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/sliders/SliderMath.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace torvik {

namespace {

constexpr int kRingGap = 2;

} // namespace

CVixSliderCtrl3D::CVixSliderCtrl3D(QWidget* parent) : CVixSliderBase(parent) {}

void CVixSliderCtrl3D::SetPictures(std::optional<QImage> background, std::optional<QImage> thumb1,
                                   std::optional<QImage> thumb2, std::optional<QImage> thumb3) {
    background_ = std::move(background);
    thumbPictures_ = {std::move(thumb1), std::move(thumb2), std::move(thumb3)};
    update();
}

// Numbers outside 1 to 3 fall to the nearest thumb, 0 to entry 0 and 7 to entry 2, so array access
// stays in bounds.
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
    // Index would turn a wrong number into thumb 1 or 3, so it is refused before it can move
    // either.
    if (thumb < 1 || thumb > kThumbs) {
        return;
    }
    // The inner max keeps the upper bound from falling below the lower, as std::clamp requires;
    // with Maximum() under Minimum(), v becomes Minimum().
    v = std::clamp(v, Minimum(), std::max(Minimum(), Maximum()));
    const int i = Index(thumb);
    if (v == lastNotified_[i]) {
        return;
    }
    values_[i] = v;
    // Recorded with notify off too, so a later move to the same value sends nothing. Being set
    // before Notify, it also ends a nested call with this value at once.
    lastNotified_[i] = v;
    update();
    if (notify) {
        // The shift binds before the or: thumb 2 at 40 gives 131072 + 40 = 131112. Values from 0
        // to 65535 stay clear of the thumb's bits.
        Notify(v | thumb << 16);
    }
    AnnounceChildValue(this, i, v);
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
    // A thumb over an edge is shifted whole and keeps its width: centre 5 and width 20 give -5 to
    // 15, which becomes 0 to 20.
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
    // With a width of 200, a thumb of 20, a range of 0 to 100 and step 5, x = 60 gives 50 * 100 /
    // 180 = 27.8, rounded to 28 and snapped to 30.
    MoveThumbTo(activeThumb_, SliderValueFromPointer(x, ThumbSize(activeThumb_).width(), 0, width(),
                                                     Minimum(), Maximum(), Step()));
}

void CVixSliderCtrl3D::MoveToValue(int v) {
    MoveThumbTo(keyThumb_, v);
}

void CVixSliderCtrl3D::MoveThumbTo(int thumb, int v) {
    const int i = Index(thumb);
    // Stored before the parent hears of it: the parent copies the thumbs while handling it.
    values_[i] = v;
    if (v != lastNotified_[i]) {
        lastNotified_[i] = v;
        Notify(v | thumb << 16);
        AnnounceChildValue(this, i, v);
    }
}

// Tab has to be caught here, since QWidget::event itself turns it into a focus change. From thumb
// 3, Tab makes next 4, which fails the range test and goes on to the base class.
bool CVixSliderCtrl3D::event(QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            keyThumb_ = reason == Qt::TabFocusReason ? 1 : kThumbs;
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
        const int next = keyThumb_ + (back ? -1 : 1);
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && next >= 1 &&
            next <= kThumbs) {
            keyThumb_ = next;
            Ring().Follow(*event, *this);
            update();
            return true;
        }
    }
    return CVixSliderBase::event(event);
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
            // QRect::bottom() is one less than top plus height, so the exclusive edge is worked
            // out by hand.
            const int bottom = place.top() + place.height();
            DrawValueText(painter, ThumbValue(thumb), std::max(0, place.left() - 10), bottom,
                          std::min(width(), place.left() + place.width() + 10), bottom + 20);
        }
    }
    // Around the thumb with a gap, so it shows also on the thumb drawn in the ring's colour.
    Ring().Paint(painter, ThumbRect(keyThumb_).adjusted(-kRingGap, 0, kRingGap, 0));
}

} // namespace torvik
