#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

namespace torvik {

// A rectangle as the menus keep it: right and bottom are exclusive.
struct ItemRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Contains(QPoint point) const {
        return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
    }
    bool operator==(const ItemRect&) const = default;
};

struct MenuItem {
    int id = 0;
    ItemRect rect; // set by MenuItems::LayOut
    QString text;
    bool isEnabled = true;
    bool hasSubMenu = false; // opens its sub-menu instead of being chosen
};
using LaMenuItem = MenuItem;

// Which corner of the menu ShowAt puts at the given point.
enum class MenuAnchor { TopLeft = 0, BottomLeft = 2, BottomRight = 3 };

// The menu's height for its rows: a 4-pixel margin above and below.
int MenuHeight(int itemCount, int textHeight);
// Row i spans (1, 4 + i*h) to (rightEdge, 4 + (i+1)*h).
ItemRect MenuItemRect(int index, int textHeight, int rightEdge);
// Top-left corner of a window of this size whose anchor corner lies at `at`.
QPoint MenuOrigin(MenuAnchor anchor, QPoint at, QSize size);

// One menu's rows in insertion order, ids unique.
class MenuItems {
public:
    const std::vector<MenuItem>& All() const { return items_; }
    bool Empty() const { return items_.empty(); }

    // Appends an enabled item; false (nothing added) when the id is already there.
    bool Add(int id, const QString& text);
    // Null when absent; valid until the items change.
    MenuItem* Find(int id);
    const MenuItem* Find(int id) const;
    void Clear() { items_.clear(); }

    // Gives every row its rectangle.
    void LayOut(int textHeight, int rightEdge);
    // Index of the first row containing the point (menu pixels), -1 for none.
    int RowAt(QPoint point) const;

private:
    std::vector<MenuItem> items_;
};

} // namespace torvik
