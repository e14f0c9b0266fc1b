/*
 * Keeps a checked flag that a click toggles or a page sets, and announces it when it changes.
 * SetChecked sends no command, so a page can set the box without starting its own click handler.
 */
#include "skin/buttons/CVixCheckBox.h"

#include "skin/ControlMessages.h"
#include "skin/accessibility/SkinAccessibility.h"

namespace torvik {

CVixCheckBox::CVixCheckBox(QWidget* parent) : SkinnedButton(parent) {}

void CVixCheckBox::SetImages(std::optional<QImage> normal, std::optional<QImage> hover,
                             std::optional<QImage> pressed, std::optional<QImage> disabled) {
    StorePictures(std::move(normal), std::move(hover), std::move(pressed), std::move(disabled));
}

void CVixCheckBox::SetChecked(bool checked) {
    if (checked != checked_) {
        checked_ = checked;
        QAccessible::State changed;
        changed.checked = true;
        AnnounceState(this, changed);
    }
    update();
}

void CVixCheckBox::LeftButtonDown() {
    SetVisualState(ButtonState::Pressed, true);
}

void CVixCheckBox::LeftButtonUp() {
    // Read before SetVisualState ends the press below.
    const bool clicked = MouseDown();
    if (clicked) {
        checked_ = !checked_;
        QAccessible::State changed;
        changed.checked = true;
        AnnounceState(this, changed);
    }
    SetVisualState(ButtonState::Normal, false);
    // The command goes last: by then the flag is toggled, announced and the button back to Normal,
    // whatever the parent's handler does next.
    if (clicked) {
        SendCommand(parentWidget(), ControlId(this));
    }
}

} // namespace torvik
