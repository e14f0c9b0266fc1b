/*
 * Turns pointer events into commands for the parent window and draws the caption in a colour that
 * fits the button's state. A click does not change the selection: the owner answers the command
 * and calls SetSelected itself.
 */
#include "skin/buttons/CVixButton.h"

#include "skin/ControlMessages.h"
#include "skin/Skin.h"
#include "skin/accessibility/SkinAccessibility.h"

#include <QPainter>

namespace torvik {

CVixButton::CVixButton(QWidget* parent)
    : SkinnedButton(parent), font_(SkinFont("Arial", 15, 400)) {}

void CVixButton::SetImages(std::optional<QImage> normal, std::optional<QImage> hover,
                           std::optional<QImage> pressed, std::optional<QImage> disabled) {
    StorePictures(std::move(normal), std::move(hover), std::move(pressed), std::move(disabled));
}

void CVixButton::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void CVixButton::SetSelected(bool selected) {
    // Announced on a real change only, so an owner may set the same state repeatedly without a
    // reader repeating it. The new value is stored first, as both flags below just say what
    // changed.
    if (selected != isSelected_) {
        isSelected_ = selected;
        // A tab tells it is selected, a choice of a group (the current profile) that it is
        // checked.
        QAccessible::State changed;
        changed.selected = true;
        changed.checked = true;
        AnnounceState(this, changed);
    }
    update();
}

void CVixButton::PointerEntered() {
    // The second value is 0 here, where a combo button sends the id of the chosen item.
    SendSysCommand(parentWidget(), ControlId(this), 0);
}

void CVixButton::LeftButtonDown() {
    SetVisualState(ButtonState::Pressed, true);
}

void CVixButton::LeftButtonUp() {
    // The click counts only while the press is still on the button (leaving clears mouseDown).
    if (MouseDown()) {
        // Sent before the button returns to Normal, so the parent's handler runs while it is still
        // in its pressed state.
        SendCommand(parentWidget(), ControlId(this));
    }
    SetVisualState(ButtonState::Normal, false);
}

void CVixButton::DrawCaption(QPainter& painter) {
    if (caption_.isEmpty()) {
        return;
    }
    // The first matching state decides: disabled beats selected, and selected beats hover. A
    // selected tab keeps kSelectedColor while the pointer is on it.
    QRgb color = kNormalColor;
    if (!isEnabled()) {
        color = kDisabledCaptionColor;
    } else if (isSelected_) {
        color = kSelectedColor;
    } else if (VisualState() == ButtonState::Hover) {
        color = kHoverCaptionColor;
    }
    DrawSkinText(painter, caption_, CaptionColor(color), false, true, kCaptionInset, 0, width(),
                 height(), &font_);
}

} // namespace torvik
