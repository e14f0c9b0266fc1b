#include "skin/sliders/CVixSliderBase.h"

#include "skin/ControlMessages.h"
#include "skin/Skin.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace torvik {

CVixSliderBase::CVixSliderBase(QWidget* parent)
    : QWidget(parent), font_(SkinFont("Arial", 13, 400)) {
    // Hover is noticed from plain moves too, as the pointer may already be inside when shown.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (!isEnabled()) {
        visualState_ = SliderState::Disabled;
    }
}

void CVixSliderBase::StepBy(int steps) {
    KeyMoveTo(KeyValue() + steps * std::max(1, step_));
}

void CVixSliderBase::PageBy(int pages) {
    StepBy(pages * std::max(1, (maximum_ - minimum_) / 10 / std::max(1, step_)));
}

void CVixSliderBase::MoveToEnd(bool maximum) {
    KeyMoveTo(maximum ? maximum_ : minimum_);
}

void CVixSliderBase::KeyMoveTo(int v) {
    const int step = std::max(1, step_);
    const int top = std::max(minimum_, maximum_);
    v = std::clamp(v, minimum_, top);
    // On a multiple of the step as a drag leaves it, an exact half going down.
    const int rest = v % step;
    v = std::clamp(rest > step / 2 ? v - rest + step : v - rest, minimum_, top);
    if (v != KeyValue()) {
        MoveToValue(v);
        update();
    }
}

bool CVixSliderBase::event(QEvent* event) {
    focusRing_.Follow(*event, *this);
    return QWidget::event(event);
}

void CVixSliderBase::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) != 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        StepBy(-1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Up:
        StepBy(1);
        return;
    case Qt::Key_PageDown:
        PageBy(-1);
        return;
    case Qt::Key_PageUp:
        PageBy(1);
        return;
    case Qt::Key_Home:
        MoveToEnd(false);
        return;
    case Qt::Key_End:
        MoveToEnd(true);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CVixSliderBase::SetShowValue(bool show) {
    showValue_ = show;
    update();
}

void CVixSliderBase::SetTextColor(QRgb argb) {
    textColor_ = argb;
    update();
}

void CVixSliderBase::Notify(qintptr value) {
    SendSysCommand(parentWidget(), ControlId(this), value);
}

void CVixSliderBase::DrawValueText(QPainter& painter, int value, int left, int top, int right,
                                   int bottom) {
    DrawSkinText(painter, QString::number(value), QColor::fromRgba(textColor_), true, true, left,
                 top, right, bottom, &font_);
}

void CVixSliderBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || Disabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press always happens over the control, which is therefore tracked from here on.
    tracking_ = true;
    visualState_ = SliderState::Dragging;
    savedState_ = SliderState::Dragging;
    pressed_ = true;
    BeginDrag(event->position().toPoint());
    MoveToPointer(event->position().toPoint().x());
    update();
}

void CVixSliderBase::mouseMoveEvent(QMouseEvent* event) {
    if (Disabled()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    PointerMoved(event->position().toPoint(), event->buttons().testFlag(Qt::LeftButton));
}

void CVixSliderBase::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || Disabled()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    if (tracking_ && !rect().contains(position)) {
        // The pointer got out between the last move and the release: it left first.
        PointerMoved(position, true);
    }
    if (!tracking_) {
        // The drag already ended when the pointer left; this release only closes it.
        savedState_ = SliderState::Normal;
        EndDrag();
        return;
    }
    MoveToPointer(position.x());
    pressed_ = false;
    visualState_ = SliderState::Normal;
    savedState_ = SliderState::Normal;
    EndDrag();
    update();
}

void CVixSliderBase::enterEvent(QEnterEvent* event) {
    if (!tracking_ && !Disabled()) {
        PointerEntered(QApplication::mouseButtons().testFlag(Qt::LeftButton));
    }
    QWidget::enterEvent(event);
}

void CVixSliderBase::leaveEvent(QEvent* event) {
    if (tracking_ && !Disabled()) {
        if (pressed_) {
            // Qt holds a leave back while a button is down on the control; should one come
            // anyway, the drag reaches where the pointer left, as a move out would.
            MoveToPointer(mapFromGlobal(QCursor::pos()).x());
        }
        PointerLeft();
    }
    QWidget::leaveEvent(event);
}

void CVixSliderBase::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        pressed_ = false;
        tracking_ = false;
        savedState_ = SliderState::Normal;
        visualState_ = isEnabled() ? SliderState::Normal : SliderState::Disabled;
        if (!isEnabled()) {
            EndDrag();
        }
        update();
    }
    QWidget::changeEvent(event);
}

void CVixSliderBase::PointerMoved(QPoint position, bool leftButtonHeld) {
    // The drag follows the pointer even outside the control, so dragging past an end reaches
    // that end once before the drag stops.
    if (pressed_) {
        MoveToPointer(position.x());
        update();
    }
    const bool inside = rect().contains(position);
    if (!tracking_ && inside) {
        PointerEntered(leftButtonHeld);
    } else if (tracking_ && !inside) {
        PointerLeft();
    }
}

void CVixSliderBase::PointerEntered(bool leftButtonHeld) {
    tracking_ = true;
    pressed_ = leftButtonHeld;
    visualState_ = leftButtonHeld ? savedState_ : SliderState::Hover;
    update();
}

void CVixSliderBase::PointerLeft() {
    savedState_ = visualState_;
    pressed_ = false;
    visualState_ = SliderState::Normal;
    update();
    tracking_ = false;
}

} // namespace torvik
