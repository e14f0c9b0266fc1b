/*
 * Draws a button from one picture per state and turns pointer and key input into the
 * LeftButtonDown and LeftButtonUp calls that derived classes act on. Enter, leave and move events
 * run through StartTracking and StopTracking, which set the visual state and ask for a repaint;
 * paintEvent then picks the picture. A picture may still be a pending cut in laterCuts_, which
 * CutNow turns into an entry of pictures_, so code that reads pictures_ has to call CutNow for the
 * state first.
 */
#include "skin/buttons/SkinnedButton.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace torvik {

namespace {

// Pixels on each side: a selected button of 100 by 40 gets its ring in a rectangle of 96 by 36 at
// (2, 2).
constexpr int kSelectedRingInset = 2;

// The pointer leads into the optional passed in, so it holds only until that picture is replaced
// or reset.
const QImage* Present(const std::optional<QImage>& picture) {
    return picture && !picture->isNull() ? &*picture : nullptr;
}

std::optional<QImage> Normalised(std::optional<QImage> picture) {
    if (picture && picture->isNull()) {
        return std::nullopt;
    }
    return picture;
}

} // namespace

const QImage* ChooseButtonPicture(const ButtonPictures& pictures, bool windowDisabled,
                                  bool selected, int visualState) {
    // Without a disabled picture a disabled button goes on to the tests below and can show its
    // pressed picture or that of its visual state.
    if (windowDisabled && Present(pictures.disabled)) {
        return Present(pictures.disabled);
    }
    if (selected && Present(pictures.pressed)) {
        return Present(pictures.pressed);
    }
    switch (visualState) {
    case ButtonState::Pressed:
        return Present(pictures.pressed);
    case ButtonState::Normal:
        return Present(pictures.normal);
    case ButtonState::Hover:
        return Present(pictures.hover);
    default:
        return nullptr;
    }
}

// The alpha is dropped and the result is opaque: 0x00DDFF00 gives (221, 255, 0) at full opacity,
// not an invisible caption.
QColor CaptionColor(QRgb argb) {
    return QColor(qRed(argb), qGreen(argb), qBlue(argb));
}

SkinnedButton::SkinnedButton(QWidget* parent) : QWidget(parent) {
    // Moves without a button held are needed to notice the pointer coming in between enter
    // events (a widget that was shown under the pointer).
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
}

// The keypad modifier is left out of the mask, because the keypad's Enter carries it and has to
// count.
bool IsPressKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    return held == Qt::NoModifier && (key.key() == Qt::Key_Space || key.key() == Qt::Key_Return ||
                                      key.key() == Qt::Key_Enter);
}

void SkinnedButton::Activate() {
    // Qt withholds mouse and key input from a disabled widget, but a direct call does not pass
    // that way.
    if (!isEnabled()) {
        return;
    }
    LeftButtonDown();
    LeftButtonUp();
}

bool SkinnedButton::KeyPressed(const QKeyEvent& key) {
    if (!IsPressKey(key)) {
        return false;
    }
    Activate();
    return true;
}

bool SkinnedButton::event(QEvent* event) {
    focusRing_.Follow(*event, *this);
    return QWidget::event(event);
}

void SkinnedButton::keyPressEvent(QKeyEvent* event) {
    // A held Space or Enter presses once: its repeats are swallowed here without acting, while
    // repeats of other keys go on to QWidget.
    if (event->isAutoRepeat() ? IsPressKey(*event) : KeyPressed(*event)) {
        return;
    }
    // Left to the window: Tab, the shortcuts, Enter and Escape of a dialog.
    QWidget::keyPressEvent(event);
}

void SkinnedButton::StorePictures(std::optional<QImage> normal, std::optional<QImage> hover,
                                  std::optional<QImage> pressed, std::optional<QImage> disabled) {
    // Pending cuts go first; one left behind would be made at a later paint and replace the
    // picture stored here.
    for (std::optional<LaterCut>& cut : laterCuts_) {
        cut.reset();
    }
    pictures_.normal = Normalised(std::move(normal));
    pictures_.hover = Normalised(std::move(hover));
    pictures_.pressed = Normalised(std::move(pressed));
    pictures_.disabled = Normalised(std::move(disabled));
    update();
}

// Callable from the const Pictures() because pictures_ and laterCuts_ are mutable. The state
// indexes both arrays unchecked, so it must be 0 to 3.
void SkinnedButton::CutNow(int state) const {
    std::optional<QImage>* byState[] = {&pictures_.normal, &pictures_.hover, &pictures_.pressed,
                                        &pictures_.disabled};
    // Taking the entry out empties it, so a cut is made once even when it yields no picture. With
    // nothing pending the stored picture is left alone.
    if (const std::optional<LaterCut> cut = std::exchange(laterCuts_[state], std::nullopt)) {
        *byState[state] = Normalised(Skin::Instance().SkinPicture(cut->family, state, cut->rect));
    }
}

const ButtonPictures& SkinnedButton::Pictures() const {
    for (int state = SkinState::Normal; state <= SkinState::Disabled; ++state) {
        CutNow(state);
    }
    return pictures_;
}

void SkinnedButton::SetPicture(int state, std::optional<QImage> picture) {
    std::optional<QImage>* byState[] = {&pictures_.normal, &pictures_.hover, &pictures_.pressed,
                                        &pictures_.disabled};
    if (state >= 0 && state < int(std::size(byState))) {
        laterCuts_[state].reset();
        *byState[state] = Normalised(std::move(picture));
        update();
    }
}

// The rectangle is read from geometry() at this call, also for a cut made later, so the button
// must already be in its place; moving it afterwards does not change the area cut.
void SkinnedButton::CutPicture(SkinFamily family, int state) {
    if (state == SkinState::Normal) {
        SetPicture(state, Skin::Instance().SkinPicture(family, state, geometry()));
    } else if (state > SkinState::Normal && state < int(std::size(laterCuts_))) {
        // A sheet that cannot be cut from is told now, as the cut itself would have.
        SetPicture(state, std::nullopt);
        if (Skin::Instance().Cuttable(family, state)) {
            laterCuts_[state] = LaterCut{family, geometry()};
        }
    }
}

void SkinnedButton::SetVisualState(int visualState, bool mouseDown) {
    visualState_ = visualState;
    mouseDown_ = mouseDown;
    update();
}

void SkinnedButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the pictures this paint may choose from are cut.
    if (!isEnabled()) {
        // These cuts have to precede ChooseButtonPicture, which would take a pending one for a
        // missing picture and pass over it.
        CutNow(SkinState::Disabled);
    }
    if (ShowsSelected()) {
        CutNow(SkinState::Pressed);
    }
    // The visual states are the first three skin states.
    CutNow(visualState_);
    if (const QImage* picture =
            ChooseButtonPicture(pictures_, !isEnabled(), ShowsSelected(), visualState_)) {
        painter.drawImage(rect(), ForDevice(*picture, painter));
    }
    DrawCaption(painter);
    // The selected look of some buttons (the current profile) is framed in the ring's colour
    // already: there the ring runs just inside that frame.
    focusRing_.Paint(painter, ShowsSelected()
                                  ? rect().adjusted(kSelectedRingInset, kSelectedRingInset,
                                                    -kSelectedRingInset, -kSelectedRingInset)
                                  : rect());
}

// State is complete before PointerEntered runs, so an override sees the hover state and can still
// change it.
void SkinnedButton::StartTracking(bool leftButtonHeld) {
    tracking_ = true;
    SetVisualState(ButtonState::Hover, leftButtonHeld);
    PointerEntered();
}

void SkinnedButton::StopTracking() {
    SetVisualState(ButtonState::Normal, false);
    tracking_ = false;
}

void SkinnedButton::enterEvent(QEnterEvent* event) {
    // A move may have started tracking before the enter event arrives; the test keeps
    // PointerEntered to one call per stay.
    if (!tracking_) {
        StartTracking((QGuiApplication::mouseButtons() & Qt::LeftButton) != 0);
    }
    QWidget::enterEvent(event);
}

void SkinnedButton::leaveEvent(QEvent* event) {
    if (tracking_) {
        StopTracking();
    }
    QWidget::leaveEvent(event);
}

void SkinnedButton::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (!inside) {
        // Only the implicit grab of a press brings moves from outside: the pointer has left.
        if (tracking_ || mouseDown_) {
            StopTracking();
        }
    } else if (!tracking_) {
        // A pointer dragged out and back with the button held regains mouseDown_ here, after
        // StopTracking cleared it.
        StartTracking((event->buttons() & Qt::LeftButton) != 0);
    }
    QWidget::mouseMoveEvent(event);
}

void SkinnedButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        LeftButtonDown();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SkinnedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (rect().contains(event->position().toPoint())) {
        LeftButtonUp();
    } else {
        // Only the implicit grab brings a release from outside; the pointer has left.
        StopTracking();
    }
}

} // namespace torvik
