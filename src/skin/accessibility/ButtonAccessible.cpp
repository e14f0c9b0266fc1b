/*
 * Translates the state of a skinned button into Qt's accessibility roles, texts, states and
 * actions. Nothing is cached: each query casts the widget to the class it may be and reads it at
 * that moment. Drop-downs are told apart first, through Combo(), and take their own path in most
 * methods. The role worked out here also steers state() and actionNames(), and doAction() accepts
 * only what actionNames() offers.
 */
#include "skin/accessibility/ButtonAccessible.h"

#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/CVixButton.h"
#include "skin/buttons/CVixCheckBox.h"
#include "skin/buttons/CVixComboButton.h"

namespace torvik {

ButtonAccessible::ButtonAccessible(SkinnedButton* button) : QAccessibleWidget(button) {}

SkinnedButton* ButtonAccessible::Button() const {
    return static_cast<SkinnedButton*>(widget());
}

ComboButtonBase* ButtonAccessible::Combo() const {
    return dynamic_cast<ComboButtonBase*>(widget());
}

QAccessible::Role ButtonAccessible::role() const {
    // This test goes first, so a drop-down stays a combo box whatever role RoleOf() gives for it.
    if (Combo() != nullptr) {
        return QAccessible::ComboBox;
    }
    switch (RoleOf(widget())) {
    case ControlRole::RadioButton:
        return QAccessible::RadioButton;
    case ControlRole::PageTab:
        return QAccessible::PageTab;
    case ControlRole::Graphic:
        return QAccessible::Graphic;
    case ControlRole::ByClass:
        break;
    }
    // With no role described, the class decides: a CVixCheckBox is a check box, the rest are plain
    // buttons.
    return dynamic_cast<CVixCheckBox*>(widget()) != nullptr ? QAccessible::CheckBox
                                                            : QAccessible::Button;
}

QString ButtonAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        const ComboButtonBase* combo = Combo();
        return combo != nullptr ? combo->Caption() : QString();
    }
    // A name set on the widget wins and is left to the base class below.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        // A caption the program writes at run time (a profile's name) is the name itself.
        const auto* button = dynamic_cast<const CVixButton*>(widget());
        return button != nullptr ? button->Caption() : QString();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = Button()->VisualState() == ButtonState::Pressed;
    if (const ComboButtonBase* combo = Combo()) {
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = combo->MenuOpen();
        state.collapsed = !combo->MenuOpen();
        return state;
    }
    const auto* box = dynamic_cast<const CVixCheckBox*>(widget());
    const auto* button = dynamic_cast<const CVixButton*>(widget());
    // A check box answers with IsChecked(), a CVixButton with IsSelected(); another class counts
    // as off.
    const bool on = box != nullptr ? box->IsChecked() : button != nullptr && button->IsSelected();
    // The role picks the flag, not the class: the same CVixButton reports checked as a radio
    // button and selected as a page tab.
    switch (role()) {
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
        state.checkable = true;
        state.checked = on;
        break;
    case QAccessible::PageTab:
        state.selectable = true;
        state.selected = on;
        break;
    default:
        break;
    }
    return state;
}

QAccessibleInterface* ButtonAccessible::OpenMenu() const {
    const ComboButtonBase* combo = Combo();
    if (combo == nullptr || !combo->MenuOpen()) {
        return nullptr;
    }
    return QAccessible::queryAccessibleInterface(combo->BaseMenu());
}

int ButtonAccessible::childCount() const {
    return OpenMenu() != nullptr ? 1 : 0;
}

QAccessibleInterface* ButtonAccessible::child(int index) const {
    return index == 0 ? OpenMenu() : nullptr;
}

int ButtonAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The null test matters while the menu is shut: OpenMenu() is then null too, and a null child
    // would pass for child 0.
    return child != nullptr && child == OpenMenu() ? 0 : -1;
}

QStringList ButtonAccessible::actionNames() const {
    if (!widget()->isEnabled() || role() == QAccessible::Graphic) {
        return {};
    }
    if (Combo() != nullptr) {
        return {QAccessibleActionInterface::showMenuAction(),
                QAccessibleActionInterface::pressAction()};
    }
    return {QAccessibleActionInterface::pressAction()};
}

void ButtonAccessible::doAction(const QString& action) {
    if (!actionNames().contains(action)) {
        return;
    }
    // Both actions of a drop-down, show menu and press, end in opening the menu.
    if (ComboButtonBase* combo = Combo()) {
        combo->OpenMenu();
    } else {
        Button()->Activate();
    }
}

} // namespace torvik
