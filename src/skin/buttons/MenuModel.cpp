/*
 * Keeps a menu's rows and does the arithmetic for their rectangles, the window's height and its
 * corner. Rows go in through Add, get their rectangles from LayOut and are then found by RowAt; a
 * row not yet laid out has an empty rectangle, which contains no point.
 */
#include "skin/buttons/MenuModel.h"

#include <algorithm>

namespace torvik {

int MenuHeight(int itemCount, int textHeight) {
    // Three rows of height 17 give 59: the rows span 4 to 55, which leaves 4 pixels below.
    return itemCount * textHeight + 8;
}

ItemRect MenuItemRect(int index, int textHeight, int rightEdge) {
    return {1, 4 + index * textHeight, rightEdge, 4 + (index + 1) * textHeight};
}

QPoint MenuOrigin(MenuAnchor anchor, QPoint at, QSize size) {
    switch (anchor) {
    case MenuAnchor::TopLeft:
        return at;
    case MenuAnchor::BottomLeft:
        // The window grows upward from the point: at (100, 300) with height 59 its top is 241.
        return {at.x(), at.y() - size.height()};
    case MenuAnchor::BottomRight:
        return {at.x() - size.width(), at.y() - size.height()};
    }
    return at;
}

bool MenuItems::Add(int id, const QString& text) {
    if (Find(id) != nullptr) {
        return false;
    }
    items_.push_back(MenuItem{id, {}, text, true, false});
    return true;
}

MenuItem* MenuItems::Find(int id) {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [id](const MenuItem& item) { return item.id == id; });
    return found == items_.end() ? nullptr : &*found;
}

const MenuItem* MenuItems::Find(int id) const {
    return const_cast<MenuItems*>(this)->Find(id);
}

void MenuItems::LayOut(int textHeight, int rightEdge) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i].rect = MenuItemRect(static_cast<int>(i), textHeight, rightEdge);
    }
}

int MenuItems::RowAt(QPoint point) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].rect.Contains(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace torvik
