/*
 * Exposes an open menu and its rows to screen readers as a tree that can be walked both ways.
 * Going down, a menu makes its row interfaces on demand, and a row has the sub-menu opened from it
 * as its single child. Going up, a sub-menu finds its row by asking the parent menu's rows which
 * of them holds it. Rows keep only the menu and an index, so text, state and actions follow the
 * menu's current items.
 */
#include "skin/accessibility/MenuAccessible.h"

#include "skin/buttons/CVixComboButton.h"
#include "skin/buttons/SkinMenuBase.h"

namespace torvik {

namespace {

// The drop-down a menu chain belongs to, null for the other menus (the tray's, the editor's).
const ComboButtonBase* ComboOf(const SkinMenuBase& menu) {
    // Only the topmost menu's owner is tested, so rows of a nested sub-menu find the same
    // drop-down as rows of the first menu.
    const SkinMenuBase* top = &menu;
    while (top->ParentMenu() != nullptr) {
        top = top->ParentMenu();
    }
    return dynamic_cast<const ComboButtonBase*>(top->Owner());
}

class MenuItemAccessible : public PartAccessible, public QAccessibleActionInterface {
public:
    MenuItemAccessible(SkinMenuBase* menu, int row) : PartAccessible(menu, row) {}

    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? Item().text : QString();
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        // Return before Item() and Menu() are used: the row may be past the end of the list, or
        // the menu gone.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const MenuItem& item = Item();
        state.disabled = !item.isEnabled;
        state.focusable = true;
        state.selectable = true;
        // The highlighted row counts as both focused and selected.
        state.focused = Menu()->Highlighted() == Index();
        state.selected = state.focused;
        state.hasPopup = item.hasSubMenu;
        // Rows that open a sub-menu are not checkable, even in a drop-down's menu; the check mark
        // goes to the row whose id equals CurrentFunction().
        if (const ComboButtonBase* combo = ComboOf(*Menu()); combo != nullptr && !item.hasSubMenu) {
            state.checkable = true;
            state.checked = combo->CurrentFunction() == item.id;
        }
        return state;
    }

    int childCount() const override { return SubMenu() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? SubMenu() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Without the null test, a null child would match a row that has no sub-menu open.
        return child != nullptr && child == SubMenu() ? 0 : -1;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || !Item().isEnabled) {
            return {};
        }
        // A row offers exactly one action, depending on whether it leads to a sub-menu, and
        // doAction() tells the two cases apart by that name.
        return {Item().hasSubMenu ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& action) override {
        if (!actionNames().contains(action)) {
            return;
        }
        if (action == showMenuAction()) {
            Menu()->OpenSubMenu(Index());
        } else {
            Menu()->ChooseRow(Index());
        }
    }
    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

protected:
    int PartCount() const override { return static_cast<int>(Menu()->Items().size()); }
    QRect PartRect() const override {
        const ItemRect& r = Item().rect;
        // The two corners are inclusive in QRect, so one is taken off right and bottom: top 20 and
        // bottom 44 give rows 20 to 43, a height of 24.
        return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }

private:
    SkinMenuBase* Menu() const { return static_cast<SkinMenuBase*>(Control()); }
    const MenuItem& Item() const { return Menu()->Items()[static_cast<std::size_t>(Index())]; }
    // The validity test guards Menu(), which is null after the menu is destroyed.
    QAccessibleInterface* SubMenu() const {
        return isValid() ? QAccessible::queryAccessibleInterface(Menu()->OpenSubMenuOf(Index()))
                         : nullptr;
    }
};

} // namespace

MenuAccessible::MenuAccessible(SkinMenuBase* menu) : QAccessibleWidget(menu) {}

SkinMenuBase* MenuAccessible::Menu() const {
    return static_cast<SkinMenuBase*>(widget());
}

QString MenuAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) {
        return QAccessibleWidget::text(t);
    }
    // Named after what opened it: the drop-down, the row of its sub-menu.
    if (const SkinMenuBase* parentMenu = Menu()->ParentMenu()) {
        const std::vector<MenuItem>& rows = parentMenu->Items();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // The parent's row is recognised by the sub-menu it has open being this very menu;
            // that row's text becomes the name.
            if (parentMenu->OpenSubMenuOf(static_cast<int>(row)) == Menu()) {
                return rows[row].text;
            }
        }
    }
    // Reached by a menu without a parent menu, and by a sub-menu that no row claims.
    if (QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(Menu()->Owner())) {
        return owner->text(QAccessible::Name);
    }
    return {};
}

QAccessibleInterface* MenuAccessible::parent() const {
    // A sub-menu belongs to its row, a menu to the control it drops from.
    if (SkinMenuBase* parentMenu = Menu()->ParentMenu()) {
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(parentMenu);
        // Asking for child(i) creates row interfaces that do not exist yet, so the search also
        // works before a screen reader has visited the rows.
        for (int i = 0; menu != nullptr && i < menu->childCount(); ++i) {
            QAccessibleInterface* row = menu->child(i);
            // Index 0 is the only place a row gives its open sub-menu; -1 means the row does not
            // hold this menu.
            if (row != nullptr && row->indexOfChild(this) == 0) {
                return row;
            }
        }
        // If no row claims this sub-menu, the parent menu itself stands in, or null if it has no
        // interface.
        return menu;
    }
    if (dynamic_cast<const ComboButtonBase*>(Menu()->Owner()) != nullptr) {
        return QAccessible::queryAccessibleInterface(Menu()->Owner());
    }
    return QAccessibleWidget::parent();
}

int MenuAccessible::childCount() const {
    return static_cast<int>(Menu()->Items().size());
}

QAccessibleInterface* MenuAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return rows_.Get(index, [this, index] { return new MenuItemAccessible(Menu(), index); });
}

int MenuAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return rows_.IndexOf(child);
}

QAccessibleInterface* MenuAccessible::focusChild() const {
    // A highlight outside the rows, such as -1, gives null through the range check in child().
    return child(Menu()->Highlighted());
}

} // namespace torvik
