#pragma once

#include "skin/ControlMessages.h"

#include <QFont>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace torvik {

class MenuHook;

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
    ItemRect rect; // set by Layout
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

// Lets a left press anywhere on the desktop, outside the program too, close an open menu chain.
// While a menu is open, install is called with a callback for every left press (global position);
// releasing the handle it returns removes that hook. Unset, or when it returns null, menus see only
// the program's own presses. Set once at start by the application, from the global mouse hook.
using GlobalPressHookInstaller =
    std::function<std::shared_ptr<void>(std::function<void(QPoint globalPosition)>)>;
void SetGlobalPressHook(GlobalPressHookInstaller install);

// What CVixMenu and CZUMMenu share: an owner-painted top-level window that never takes the focus,
// with rows laid out from the text height, hover highlight and nested sub-menus. The owner hears
// of a choice (system command: the menu's id, the item's id) and of closing (kMenuClosing with 1
// before hiding and 0 afterwards).
//
// While a menu is open an application-wide filter, and the global press hook when one is set,
// watch every left press: a press neither on the menu last shown (or re-aimed by CloseSubMenus)
// nor on any of its parent menus closes the whole chain. Presses are never swallowed.
class SkinMenuBase : public QWidget, public MessageReceiver {
public:
    static constexpr QRgb kTextColor = 0xFFAAAAAA;
    static constexpr QRgb kHighlightColor = 0xFFDDFF00;
    static constexpr QRgb kBackColor = 0xFF000000;
    static constexpr QRgb kBorderColor = 0xFFFFFFFF;

    ~SkinMenuBase() override;

    int Id() const { return id_; }
    QWidget* Owner() const { return owner_; }
    SkinMenuBase* ParentMenu() const { return parent_; }
    const std::vector<MenuItem>& Items() const { return items_; }
    const std::vector<SkinMenuBase*>& SubMenus() const { return subMenus_; }
    int Highlighted() const { return highlighted_; }
    void SetHighlighted(int row);
    int PressedId() const { return pressedId_; }
    const QFont& MenuFont() const { return font_; }

    // Appends an enabled item; an id already present in this menu is not added again.
    void AddItem(int id, const QString& text);
    // This menu's items in order, then each sub-menu depth first; null when absent. Valid until
    // that menu's items change.
    const MenuItem* FindItem(int id) const;
    // Drops the items; sub-menu windows stay.
    void ClearItems();

    // Height from the items (hidden when there are none); the position and width stay.
    void Layout();
    // Lays out and shows the menu with the anchor corner at (x, y) in screen coordinates and
    // aims the outside-press watch at it. A menu without items stays hidden.
    void ShowAt(MenuAnchor anchor, int x, int y);
    // Hides the menu and the whole chain above and below it, telling the owner.
    void Close();
    void CloseSubMenus();

protected:
    struct Style {
        bool fullWidthItems;    // rows reach the right edge instead of stopping 15 pixels short
        bool reportBeforeClose; // the choice reaches the owner before the menu closes
        bool bottomRightAnchor; // MenuAnchor::BottomRight is known
    };

    SkinMenuBase(const QString& windowName, const QRect& rect, QWidget* owner, int id,
                 QWidget* qtParent, Style style, MenuHook& hook);

    SkinMenuBase* ExistingSubMenu(int id) const;
    MenuItem* OwnItem(int id);
    // Makes sub its sub-menu: sub's parent menu becomes this one.
    void AdoptSubMenu(SkinMenuBase* sub);

    bool event(QEvent* event) override;
    bool OnSysCommand(int wParam, qintptr lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class MenuHook;

    int RowAt(QPoint point) const;
    void AimHook();
    // A left press anywhere in the program while this menu is the watched one.
    void OutsidePress(QPoint globalPoint);

    int id_;
    QPointer<QWidget> owner_;
    SkinMenuBase* parent_ = nullptr;
    Style style_;
    MenuHook& hook_;
    QFont font_;
    int highlighted_ = -1;
    int pressedId_ = -1;
    bool mouseDown_ = false;
    std::vector<MenuItem> items_;
    std::vector<SkinMenuBase*> subMenus_; // Qt children of this menu
};

// The menu of the function buttons, the tray and the macro editor: up to three levels.
class CVixMenu : public SkinMenuBase {
public:
    // A hidden menu window of the given screen rectangle; owner (also its Qt parent) receives
    // the notifications.
    CVixMenu(const QString& windowName, const QRect& rect, QWidget* owner, int id);

    // Adds an item under this menu's item parentId (which then opens a sub-menu); nothing when
    // this menu has no such item.
    void AddSubItem(int id, int parentId, const QString& text);
    // Third level: AddSubItem on the sub-menu of item 3.
    void AddSubSubItem(int id, int parentId, const QString& text);
    CVixMenu* GetSubMenu(int id);
    // Widest item text in pixels of this menu (when its id is id) or of its sub-menu id.
    int TextWidth(int id);

private:
    CVixMenu(const QString& windowName, const QRect& rect, QWidget* owner, int id,
             CVixMenu* parentMenu);
};

// The flat menu of the angle-snap button: full-width rows, the choice reported before closing,
// no bottom-right anchor and no sub-menus. Watched separately from CVixMenu windows.
class CZUMMenu : public SkinMenuBase {
public:
    CZUMMenu(const QString& windowName, const QRect& rect, QWidget* owner, int id);
};

} // namespace torvik
