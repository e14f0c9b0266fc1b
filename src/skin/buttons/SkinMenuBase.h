#pragma once

#include "skin/ControlMessages.h"
#include "skin/buttons/MenuModel.h"

#include <QFont>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <vector>

namespace torvik {

// What CVixMenu and CZUMMenu share: an owner-painted pop-up window that never takes the focus,
// with rows laid out from the text height, hover highlight and nested sub-menus. While open it
// has the keyboard: Down and Up move the highlight over the rows that can be chosen, Right or
// Enter opens a sub-menu, Left or Escape closes one level, Enter (or Space) chooses as a click
// does, and a letter highlights the next row starting with it. The owner hears of a choice (system
// command: the menu's id, the item's id) and of closing (kMenuClosing with 1 before hiding and 0
// afterwards).
//
// A menu is a Qt pop-up: anchored to its owner's window (a sub-menu to its parent menu), so on
// Wayland it opens where it is placed. While a chain is open MenuPressWatch hands it the
// pointer; a press anywhere else, in any program, closes the whole chain.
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
    const std::vector<MenuItem>& Items() const { return items_.All(); }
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
    // Lays out and shows the menu with the anchor corner at (x, y) in screen coordinates (from
    // the owner's mapToGlobal) and aims the pointer watch at it. A menu without items stays
    // hidden; an open one shown elsewhere reopens there.
    void ShowAt(MenuAnchor anchor, int x, int y);
    // Highlights the row of the item, or the row whose sub-menus hold it, else the first row that
    // can be chosen: where the keyboard starts in a menu opened for it.
    void HighlightItem(int id);
    // Hides the menu and the whole chain above and below it, telling the owner.
    void Close();
    void CloseSubMenus();
    // What a click on the row does: chooses it (the owner hears of it) or, for a row with a
    // sub-menu, nothing; a disabled row closes the menu.
    void ChooseRow(int row);
    // Opens the sub-menu of the row beside it, closing any other; for the keyboard, with its
    // first row highlighted.
    void OpenSubMenu(int row, bool forKeyboard = false);
    // The row's sub-menu while it is open, else null.
    SkinMenuBase* OpenSubMenuOf(int row) const;

protected:
    struct Style {
        bool fullWidthItems;    // rows reach the right edge instead of stopping 15 pixels short
        bool reportBeforeClose; // the choice reaches the owner before the menu closes
        bool bottomRightAnchor; // MenuAnchor::BottomRight is known
    };

    SkinMenuBase(const QString& windowName, const QRect& rect, QWidget* owner, int id,
                 QWidget* qtParent, Style style);

    SkinMenuBase* ExistingSubMenu(int id) const;
    MenuItem* OwnItem(int id) { return items_.Find(id); }
    // Makes sub its sub-menu: sub's parent menu becomes this one.
    void AdoptSubMenu(SkinMenuBase* sub);

    bool event(QEvent* event) override;
    bool OnSysCommand(int wParam, qintptr lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The window system closing the pop-up (Wayland's compositor on a click in another program).
    void closeEvent(QCloseEvent* event) override;

private:
    void AimWatch();
    // The next row from row on in direction step (+1 or -1, wrapping) that can be chosen or
    // opened; -1 when there is none.
    int NextSelectableRow(int row, int step) const;
    void ChooseOrOpenHighlighted();
    void CloseOneLevel();
    void JumpToLetter(const QString& text);

    int id_;
    QPointer<QWidget> owner_;
    SkinMenuBase* parent_ = nullptr;
    Style style_;
    QFont font_;
    int highlighted_ = -1;
    int pressedId_ = -1;
    bool mouseDown_ = false;
    MenuItems items_;
    std::vector<SkinMenuBase*> subMenus_; // Qt children of this menu
};

} // namespace torvik
