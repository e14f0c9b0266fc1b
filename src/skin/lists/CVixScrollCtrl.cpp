/*
 * Turns mouse input and SetPosition calls into one clamped position, draws the thumb to match and
 * reports the position to the parent. LayOut splits the widget into two arrows and a track
 * whenever the pictures or the size change, then PlaceThumb derives the thumb from position and
 * range. DragTo does the reverse, from pointer to position, and stays quiet when the result was
 * the last one reported, while SetPosition reports each time. The mouse handlers share hovering_,
 * mouseState_ and pressedPart_, which the paint code reads to choose pressed pictures.
 */
#include "skin/lists/CVixScrollCtrl.h"

#include "skin/ControlMessages.h"
#include "skin/Skin.h"
#include "skin/accessibility/SkinAccessibility.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstdint>

namespace torvik {

namespace {

// Where the parts sit in the scroll sheets.
const QRect kScrollThumb(0, 41, 23, 56);
const QRect kScrollUpArrow(0, 0, 23, 16);
const QRect kScrollDownArrow(0, 206, 23, 16);

QImage ScrollPicture(int state, const QRect& rect) {
    // A missing picture becomes a null image, which paintEvent skips.
    return Skin::Instance().SkinPicture(SkinFamily::ScrollBar, state, rect).value_or(QImage());
}

} // namespace

ScrollImages MacroScrollImages() {
    const QImage* track = Skin::Instance().WholeSkin(SkinFamily::ScrollBar);
    return {track != nullptr ? *track : QImage(),
            ScrollPicture(SkinState::Pressed, kScrollThumb),
            ScrollPicture(SkinState::Hover, kScrollThumb),
            ScrollPicture(SkinState::Pressed, kScrollUpArrow),
            ScrollPicture(SkinState::Hover, kScrollUpArrow),
            ScrollPicture(SkinState::Pressed, kScrollDownArrow),
            ScrollPicture(SkinState::Hover, kScrollDownArrow)};
}

// The bar must already have a parent, which is measured here, and rowHeight must not be zero.
void PlaceScrollBar(CVixScrollCtrl& bar, ScrollImages images, int rowHeight) {
    const QWidget& list = *bar.parentWidget();
    // Read before images is moved into the bar below.
    const int barWidth = LayoutSize(images.background).width();
    bar.setGeometry(list.width() - barWidth, 0, barWidth, list.height());
    bar.SetImages(std::move(images));
    // Whole rows: a list 200 pixels high with 18-pixel rows shows 200 / 18 = 11, so the range
    // becomes 11 to 12 and the bar starts at 11.
    const int visibleRows = list.height() / rowHeight;
    bar.SetMinimum(visibleRows);
    bar.SetMaximum(visibleRows + 1);
    // Comes after the range, because SetPosition clamps to it; the parent is sent a position
    // during this setup.
    bar.SetPosition(visibleRows);
}

CVixScrollCtrl::CVixScrollCtrl(QWidget* parent) : QWidget(parent) {
    // Hovering is tracked from plain moves, not only from moves with a button held.
    setMouseTracking(true);
}

void CVixScrollCtrl::SetImages(ScrollImages images) {
    images_ = std::move(images);
    LayOut();
    update();
}

// Arrow lengths come from the normal pictures alone; the pressed ones are stretched into the same
// rectangles. With a height of 300 and arrows of 16, the track starts at 16 and is 300 - 16 - 16 =
// 268 long.
void CVixScrollCtrl::LayOut() {
    const int w = width();
    const int h = height();
    vertical_ = h >= w;
    if (vertical_) {
        const int first = LayoutSize(images_.firstArrowNormal).height();
        const int second = LayoutSize(images_.secondArrowNormal).height();
        firstArrow_ = QRect(0, 0, w, first);
        secondArrow_ = QRect(0, h - second, w, second);
        track_ = QRect(0, first, w, h - second - first);
    } else {
        const int first = LayoutSize(images_.firstArrowNormal).width();
        const int second = LayoutSize(images_.secondArrowNormal).width();
        firstArrow_ = QRect(0, 0, first, h);
        secondArrow_ = QRect(w - second, 0, second, h);
        track_ = QRect(first, 0, w - second - first, h);
    }
    // Needs the track and the orientation just worked out.
    PlaceThumb();
}

void CVixScrollCtrl::PlaceThumb() {
    const int trackStart = vertical_ ? track_.top() : track_.left();
    const int trackLength = vertical_ ? track_.height() : track_.width();
    const QSize thumbSize = LayoutSize(images_.thumbNormal);
    const int thumbLength = vertical_ ? thumbSize.height() : thumbSize.width();
    int offset = 0;
    // An empty range leaves the thumb at the track's start and avoids a division by zero.
    // Otherwise, with range 11 to 31, position 16, track 268 and thumb 56, the offset is 5 * 212 /
    // 20 = 53. The product is formed in 64 bits because a long range times the pixels can exceed
    // an int.
    if (maximum_ != minimum_) {
        // Integer division truncates like taking the whole part of the exact quotient.
        offset = static_cast<int>(std::int64_t{position_ - minimum_} * (trackLength - thumbLength) /
                                  (maximum_ - minimum_));
    }
    if (vertical_) {
        thumb_ = QRect(0, trackStart + offset, width(), thumbLength);
    } else {
        thumb_ = QRect(trackStart + offset, 0, thumbLength, height());
    }
}

// The minimum is checked last, so it wins if the range is ever upside down.
void CVixScrollCtrl::SetPosition(int p) {
    if (p > maximum_) {
        p = maximum_;
    }
    if (p < minimum_) {
        p = minimum_;
    }
    position_ = p;
    PlaceThumb();
    update();
    Notify(p);
}

void CVixScrollCtrl::Notify(int position) {
    // Recorded before the command goes out, so a later DragTo to the same position is not sent
    // again.
    reported_ = position;
    SendSysCommand(parentWidget(), ControlId(this), position);
    AnnounceValue(this, position);
}

void CVixScrollCtrl::DragTo(QPoint point) {
    const int trackStart = vertical_ ? track_.top() : track_.left();
    const int trackLength = vertical_ ? track_.height() : track_.width();
    const QSize thumbSize = LayoutSize(images_.thumbNormal);
    const int thumbLength = vertical_ ? thumbSize.height() : thumbSize.width();
    const int span = trackLength - thumbLength;
    int p = minimum_;
    // A thumb as long as the track has nowhere to go, so the position stays at the minimum.
    // Otherwise, with the track at 16 and 268 long, a thumb of 56 and range 11 to 31, a pointer at
    // 100 gives (100 - 28 - 16) * 20 / 212 = 5.28, so position 16.
    if (span != 0) {
        // The thumb's centre follows the pointer; the position is rounded half up.
        const double exact = double(Along(point) - thumbLength / 2 - trackStart) *
                             (double(maximum_) - minimum_) / span;
        p = minimum_ + static_cast<int>(std::floor(exact + 0.5));
    }
    // Needed near the track's ends, where the thumb's centre cannot reach the pointer: at 16 the
    // same numbers give 11 - 3 = 8, which is raised to 11.
    if (p > maximum_) {
        p = maximum_;
    }
    if (p < minimum_) {
        p = minimum_;
    }
    position_ = p;
    // The thumb is placed again from the whole position, so it moves in steps when the range is
    // shorter than the span.
    PlaceThumb();
    if (reported_ != p) {
        Notify(p);
    }
}

// Ends a drag as well as a hover. Coming back with the button still held counts as hovering, so
// moves do not drag again until a new press.
void CVixScrollCtrl::EndHover() {
    hovering_ = false;
    mouseState_ = None;
    // A part left while held must not stay drawn pressed, nor fire when the button comes up.
    pressedPart_ = NoPart;
    update();
}

void CVixScrollCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const bool inside = rect().contains(point);
    if (!hovering_ && inside) {
        hovering_ = true;
        mouseState_ = Hovering;
        update();
    } else if (hovering_ && !inside) {
        // While a button is held Qt keeps sending moves from outside the widget, so leaving is
        // noticed here as well as in leaveEvent.
        EndHover();
    } else if (mouseState_ == Dragging && track_.contains(point)) {
        DragTo(point);
        update();
    }
}

void CVixScrollCtrl::leaveEvent(QEvent* /*event*/) {
    if (hovering_) {
        EndHover();
    }
}

void CVixScrollCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    hovering_ = true; // a press can only come from a pointer over the bar
    mouseState_ = Dragging;
    if (firstArrow_.contains(point)) {
        pressedPart_ = FirstArrow;
    } else if (secondArrow_.contains(point)) {
        pressedPart_ = SecondArrow;
    } else if (thumb_.contains(point)) {
        pressedPart_ = Thumb;
    } else {
        pressedPart_ = NoPart;
    }
    // The part was chosen from the thumb's old place, so a press on bare track brings the thumb
    // under the pointer but keeps its normal picture.
    if (track_.contains(point)) {
        DragTo(point);
    }
    update();
}

void CVixScrollCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (track_.contains(point)) {
        DragTo(point);
    }
    // Arrows act on release and go by the part first pressed, so the pointer may have slid off the
    // arrow as long as it stayed on the bar.
    if (pressedPart_ == SecondArrow) {
        Notify(maximum_);
        SetPosition(maximum_);
    } else if (pressedPart_ == FirstArrow) {
        Notify(minimum_);
        SetPosition(minimum_);
    }
    mouseState_ = None;
    pressedPart_ = NoPart;
    update();
}

void CVixScrollCtrl::resizeEvent(QResizeEvent* /*event*/) {
    // A new size can also turn the bar from vertical to horizontal or back.
    LayOut();
}

void CVixScrollCtrl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto draw = [&painter](const QRect& target, const QImage& picture) {
        if (!picture.isNull()) {
            painter.drawImage(target, ForDevice(picture, painter));
        }
    };
    // The background covers the whole control, so it goes first and the parts are drawn over it.
    draw(rect(), images_.background);
    draw(firstArrow_,
         pressedPart_ == FirstArrow ? images_.firstArrowPressed : images_.firstArrowNormal);
    draw(secondArrow_,
         pressedPart_ == SecondArrow ? images_.secondArrowPressed : images_.secondArrowNormal);
    draw(thumb_, pressedPart_ == Thumb ? images_.thumbPressed : images_.thumbNormal);
}

} // namespace torvik
