#pragma once

#include "skin/buttons/SkinMenuBase.h"

namespace torvik {

// The menu of the function buttons, the tray and the macro editor: up to three levels.
class CVixMenu : public SkinMenuBase {
public:
    // A row's text starts 11 pixels in and stops 15 short of the right edge: a menu that shows
    // its texts whole is this much wider than the widest (TextWidth).
    static constexpr int kRowTextMargins = 30;

    // A hidden menu window of the given screen rectangle; owner (also its Qt parent, the window
    // it opens over) receives the notifications.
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
// no bottom-right anchor and no sub-menus.
class CZUMMenu : public SkinMenuBase {
public:
    CZUMMenu(const QString& windowName, const QRect& rect, QWidget* owner, int id);
};

} // namespace torvik
