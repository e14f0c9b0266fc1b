/*
 * Builds a menu tree on SkinMenuBase: items go into the menu itself, or through it into sub-menus
 * made on first use and kept for later calls. The sub-menus share the top menu's owner but carry
 * the id of the item that opens them, so a choice made in one is reported under that item's id.
 * The flat variant differs only in its Style flags.
 */
#include "skin/buttons/CVixMenu.h"

#include <QFontMetrics>
#include <algorithm>

namespace torvik {

namespace {

constexpr QRect kSubMenuRect(0, 0, 50, 10);
constexpr int kThirdLevelParent = 3;

} // namespace

CVixMenu::CVixMenu(const QString& windowName, const QRect& rect, QWidget* owner, int id)
    : SkinMenuBase(windowName, rect, owner, id, owner, Style{false, false, true}) {}

// A sub-menu is the Qt child of its parent menu, which it opens beside.
CVixMenu::CVixMenu(const QString& windowName, const QRect& rect, QWidget* owner, int id,
                   CVixMenu* parentMenu)
    : SkinMenuBase(windowName, rect, owner, id, parentMenu, Style{false, false, true}) {}

void CVixMenu::AddSubItem(int id, int parentId, const QString& text) {
    MenuItem* parentItem = OwnItem(parentId);
    if (parentItem == nullptr) {
        return;
    }
    // From here on ChooseRow leaves the menu open for this item instead of reporting it.
    parentItem->hasSubMenu = true;
    GetSubMenu(parentId)->AddItem(id, text);
}

void CVixMenu::AddSubSubItem(int id, int parentId, const QString& text) {
    if (OwnItem(kThirdLevelParent) != nullptr) {
        GetSubMenu(kThirdLevelParent)->AddSubItem(id, parentId, text);
    }
}

CVixMenu* CVixMenu::GetSubMenu(int id) {
    if (SkinMenuBase* existing = ExistingSubMenu(id)) {
        return static_cast<CVixMenu*>(existing);
    }
    auto* sub = new CVixMenu("menu", kSubMenuRect, Owner(), id, this);
    AdoptSubMenu(sub);
    return sub;
}

int CVixMenu::TextWidth(int id) {
    // An id that has no sub-menu yet gets an empty one here, and the width is then 0.
    const CVixMenu* menu = Id() == id ? this : GetSubMenu(id);
    const QFontMetrics metrics(menu->MenuFont());
    int widest = 0;
    for (const MenuItem& item : menu->Items()) {
        widest = std::max(widest, metrics.horizontalAdvance(item.text));
    }
    return widest;
}

CZUMMenu::CZUMMenu(const QString& windowName, const QRect& rect, QWidget* owner, int id)
    : SkinMenuBase(windowName, rect, owner, id, owner, Style{true, true, false}) {}

} // namespace torvik
