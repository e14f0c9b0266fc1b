/*
 * Turns pointer and key input into a click that opens or closes the colour panel, and passes the
 * colour chosen there on to the parent. Mouse clicks and key clicks both end in Clicked, which
 * toggles the panel and sends the parent a command. The choice comes back from the panel as a
 * system command, reaches OnSysCommand through event, and leaves again under the button's own ID.
 * Nothing opens until SetPictures has created the panel.
 */
#include "skin/sliders/CVixCbnColorButton.h"

#include "skin/Skin.h"
#include "skin/sliders/CColorPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <chrono>

namespace torvik {

CVixCbnColorButton::CVixCbnColorButton(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    connect(this, &QAbstractButton::clicked, this, [this] { Clicked(); });
}

void CVixCbnColorButton::SetPictures(std::optional<QImage> normal, std::optional<QImage> hover,
                                     std::optional<QImage> pressed,
                                     std::optional<QImage> panelPicture) {
    normal_ = std::move(normal);
    hover_ = std::move(hover);
    pressedPicture_ = std::move(pressed);
    // Later calls keep the same panel and only swap its picture, so a pointer taken from Panel
    // stays valid as long as the button lives.
    if (panel_ == nullptr) {
        // The ID only tells panels apart; a millisecond tick will do.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        panel_ = new CColorPanel(
            this, static_cast<quint32>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    }
    panel_->SetPicture(std::move(panelPicture));
    update();
}

void CVixCbnColorButton::SetSelected(bool selected) {
    selected_ = selected;
    update();
}

bool CVixCbnColorButton::OnSysCommand(int wParam, qintptr lParam) {
    // The sender is told by its control ID alone; a command with another ID is left unhandled and
    // changes nothing.
    if (panel_ == nullptr || wParam != ControlId(panel_)) {
        return false;
    }
    // Stored before the parent is told, so a parent that asks for Color gets the new one. Choosing
    // the same colour again is still reported.
    color_ = static_cast<ColorRef>(lParam);
    update();
    SendSysCommand(parentWidget(), ControlId(this), color_);
    return true;
}

bool CVixCbnColorButton::event(QEvent* event) {
    focusRing_.Follow(*event, *this);
    return DispatchMessage(event, *this) || QAbstractButton::event(event);
}

void CVixCbnColorButton::keyPressEvent(QKeyEvent* event) {
    // An open panel gets the key first; otherwise Space would click the button and close the panel
    // instead of choosing the marked swatch.
    if (PanelKey(*event)) {
        return;
    }
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter;
    if (!press || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat()) {
        // click() runs Clicked before it returns, so the flag covers just this click. The base
        // class never sees the key press and therefore adds no second click when Space is
        // released.
        keyClick_ = true;
        click();
        keyClick_ = false;
    }
}

bool CVixCbnColorButton::PanelKey(const QKeyEvent& key) {
    if (panel_ == nullptr || !panel_->isVisible()) {
        return false;
    }
    // Any key on the button while the panel is open hands the panel to the keyboard.
    if (!panel_->KeyboardHeld()) {
        // The mark starts on the current colour and the same key then acts on it, so a first Right
        // already moves one swatch along.
        panel_->HoldForKeyboard(true, color_);
    }
    switch (key.key()) {
    case Qt::Key_Left:
        panel_->MoveHighlight(-1, 0);
        return true;
    case Qt::Key_Right:
        panel_->MoveHighlight(1, 0);
        return true;
    case Qt::Key_Up:
        panel_->MoveHighlight(0, -1);
        return true;
    case Qt::Key_Down:
        panel_->MoveHighlight(0, 1);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without this check, holding down the key that opened the panel would choose a colour at
        // once through its repeats.
        if (!key.isAutoRepeat()) {
            panel_->ChooseHighlighted();
        }
        return true;
    case Qt::Key_Escape:
        panel_->hide();
        return true;
    default:
        return false;
    }
}

void CVixCbnColorButton::focusOutEvent(QFocusEvent* event) {
    // The pointer's rule takes over again: the panel hides once the pointer is elsewhere.
    if (panel_ != nullptr && panel_->KeyboardHeld()) {
        panel_->HoldForKeyboard(false);
    }
    QAbstractButton::focusOutEvent(event);
}

void CVixCbnColorButton::paintEvent(QPaintEvent* /*event*/) {
    const std::optional<QImage>* picture = &normal_;
    // Selection wins over the pointer state, but only if there is a pressed picture; without one
    // the state decides. A state whose picture is missing draws just the focus ring.
    if (selected_ && pressedPicture_) {
        picture = &pressedPicture_;
    } else if (visualState_ == ColorButtonState::Pressed) {
        picture = &pressedPicture_;
    } else if (visualState_ == ColorButtonState::Hover) {
        picture = &hover_;
    }
    QPainter painter(this);
    if (*picture) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(rect(), ForDevice(**picture, painter));
    }
    focusRing_.Paint(painter, rect());
}

void CVixCbnColorButton::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        tracking_ = true; // a press is always over the button
        pressed_ = true;
        visualState_ = ColorButtonState::Pressed;
        update();
    }
}

void CVixCbnColorButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release on the button clicks it (see Clicked); one elsewhere means the pointer left.
    QAbstractButton::mouseReleaseEvent(event);
    // If a move had already reported the pointer outside, tracking_ is false and there is nothing
    // left to undo.
    if (event->button() == Qt::LeftButton && tracking_ &&
        !rect().contains(event->position().toPoint())) {
        PointerLeft();
    }
}

void CVixCbnColorButton::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    // tracking_ makes each crossing of the edge count once, whether a move or an enter or leave
    // event reports it first.
    if (!tracking_ && inside) {
        PointerEntered(event->buttons().testFlag(Qt::LeftButton));
    } else if (tracking_ && !inside) {
        PointerLeft();
    }
}

void CVixCbnColorButton::enterEvent(QEnterEvent* event) {
    if (!tracking_) {
        PointerEntered(QApplication::mouseButtons().testFlag(Qt::LeftButton));
    }
    QAbstractButton::enterEvent(event);
}

void CVixCbnColorButton::leaveEvent(QEvent* event) {
    if (tracking_) {
        PointerLeft();
    }
    QAbstractButton::leaveEvent(event);
}

void CVixCbnColorButton::Clicked() {
    pressed_ = false;
    // tracking_ stays as it is, so after a mouse click the hover picture returns only once the
    // pointer has left and come back.
    visualState_ = ColorButtonState::Normal;
    update();
    if (panel_ != nullptr) {
        if (panel_->isVisible()) {
            panel_->hide();
        } else {
            panel_->ShowBelow(mapToGlobal(QPoint(0, height())));
            // Must follow ShowBelow, which starts the pointer checks that this hold stops.
            if (keyClick_) {
                panel_->HoldForKeyboard(true, color_);
            }
        }
    }
    SendCommand(parentWidget(), ControlId(this));
}

void CVixCbnColorButton::PointerEntered(bool leftButtonHeld) {
    tracking_ = true;
    pressed_ = leftButtonHeld;
    visualState_ = ColorButtonState::Hover;
    update();
}

void CVixCbnColorButton::PointerLeft() {
    pressed_ = false;
    visualState_ = ColorButtonState::Normal;
    update();
    tracking_ = false;
}

} // namespace torvik
