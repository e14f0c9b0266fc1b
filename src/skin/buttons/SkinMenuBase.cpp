/*
 * Runs a drop-down menu window and its chain of sub-menus: layout, painting, pointer and keyboard
 * handling, and reports to the owner. ShowAt lays the rows out, places the window and aims
 * MenuPressWatch at it; the watch then hands pointer events to the menu of the chain they landed
 * on. A left release and the choosing keys both lead to ChooseRow, which sends the menu's id and
 * the item's id to owner_. Close takes down the whole chain, upward through parent_ and downward
 * through subMenus_, and brackets the closing with kMenuClosing 1 and 0.
 */
#include "skin/buttons/SkinMenuBase.h"

#include "skin/Skin.h"
#include "skin/accessibility/SkinAccessibility.h"
#include "skin/buttons/MenuPressWatch.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace torvik {

namespace {

constexpr int kItemRightMargin = 15;
constexpr int kTextIndent = 10;
// A sub-menu opens this far left of the right edge and above its row. For a 156-pixel menu at
// (100, 200) with rows 17 high, row 2 has its top at 38, so its sub-menu opens at (251, 233).
constexpr int kSubMenuOverlap = 5;

} // namespace

SkinMenuBase::SkinMenuBase(const QString& windowName, const QRect& rect, QWidget* owner, int id,
                           QWidget* qtParent, Style style)
    : QWidget(qtParent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      id_(id), owner_(owner), style_(style), font_(SkinFont("Arial", 15, 400)) {
    // The pop-up takes neither activation nor focus, so the owner's window stays active; keys
    // still arrive because Qt sends them to the open pop-up.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt delivers moves only while a button is held, and the highlight could not
    // follow a hovering pointer.
    setMouseTracking(true);
    setWindowTitle(windowName);
    setFont(font_);
    setGeometry(rect);
}

SkinMenuBase::~SkinMenuBase() {
    // Close, which would stop the watch, does not run on destruction.
    if (MenuPressWatch::Instance().Targets(this)) {
        MenuPressWatch::Instance().Stop();
    }
}

// Changes the highlight and announces it to accessibility; code that assigns highlighted_
// directly, as a press does, skips the announcement. A row of -1 means no highlight.
void SkinMenuBase::SetHighlighted(int row) {
    highlighted_ = row;
    update();
    AnnounceFocusOnChild(this, row);
}

// A duplicate id is ignored. A new row has no rectangle until the next Layout, so ShowAt has to
// follow before it can be hit.
void SkinMenuBase::AddItem(int id, const QString& text) {
    if (items_.Add(id, text)) {
        update();
    }
}

// Searches this menu's own rows before going down into the sub-menus, so an id used on two levels
// resolves to the upper one.
const MenuItem* SkinMenuBase::FindItem(int id) const {
    if (const MenuItem* item = items_.Find(id)) {
        return item;
    }
    for (const SkinMenuBase* sub : subMenus_) {
        if (const MenuItem* item = sub->FindItem(id)) {
            return item;
        }
    }
    return nullptr;
}

void SkinMenuBase::ClearItems() {
    items_.Clear();
    update();
}

SkinMenuBase* SkinMenuBase::ExistingSubMenu(int id) const {
    const auto found = std::find_if(subMenus_.begin(), subMenus_.end(),
                                    [id](const SkinMenuBase* sub) { return sub->id_ == id; });
    return found == subMenus_.end() ? nullptr : *found;
}

// The sub-menu's id must be that of the item opening it, since ExistingSubMenu finds it by that
// id.
void SkinMenuBase::AdoptSubMenu(SkinMenuBase* sub) {
    sub->parent_ = this;
    subMenus_.push_back(sub);
}

// Fits the height to the rows and leaves the width as it is. A menu without rows is hidden, and
// ShowAt then gives up.
void SkinMenuBase::Layout() {
    if (items_.Empty()) {
        hide();
        return;
    }
    // Like a text extent, the row height is the font's cell height whatever the text.
    const int textHeight = QFontMetrics(font_).height();
    resize(width(), MenuHeight(static_cast<int>(Items().size()), textHeight));
    items_.LayOut(textHeight, style_.fullWidthItems ? width() : width() - kItemRightMargin);
}

void SkinMenuBase::ShowAt(MenuAnchor anchor, int x, int y) {
    // Needed before the origin is worked out: the bottom anchors subtract the size set here.
    Layout();
    if (items_.Empty()) {
        return;
    }
    // Each opening starts without a highlight, so a caller that wants one must set it after
    // ShowAt.
    highlighted_ = -1;
    QPoint origin = pos();
    // A style without the bottom-right anchor ignores the point for that anchor and opens where
    // the window already is.
    if (anchor != MenuAnchor::BottomRight || style_.bottomRightAnchor) {
        origin = MenuOrigin(anchor, QPoint(x, y), size());
    }
    // A Wayland pop-up keeps the place it was opened at: an open menu moves by opening anew.
    if (isVisible() && origin != pos()) {
        hide();
    }
    move(origin);
    Layout();
    show();
    update();
    AimWatch();
    AnnounceEvent(this, QAccessible::PopupMenuStart);
}

void SkinMenuBase::Close() {
    // This check also ends the recursion: a menu already hidden is not closed or reported again.
    if (!isVisible()) {
        return;
    }
    SendSysCommand(owner_, kMenuClosing, 1);
    // Hidden before the parent closes, so that the parent's CloseSubMenus skips this menu. A
    // sub-menu closing with its parent sends the owner 1, 1, 0, 0.
    hide();
    AnnounceEvent(this, QAccessible::PopupMenuEnd);
    if (parent_ != nullptr) {
        parent_->Close();
    }
    CloseSubMenus();
    SendSysCommand(owner_, kMenuClosing, 0);
    if (parent_ == nullptr) {
        MenuPressWatch::Instance().Stop();
    }
}

// Works from the deepest open menu upward and leaves this menu itself open. The owner gets a 1 and
// a 0 for each sub-menu hidden.
void SkinMenuBase::CloseSubMenus() {
    for (SkinMenuBase* sub : subMenus_) {
        if (sub->isVisible()) {
            SendSysCommand(owner_, kMenuClosing, 1);
            sub->CloseSubMenus();
            sub->hide();
            SendSysCommand(owner_, kMenuClosing, 0);
        }
    }
    // A closing chain ends with the watch stopped; only a menu still open is watched again.
    if (isVisible()) {
        AimWatch();
    }
}

void SkinMenuBase::AimWatch() {
    MenuPressWatch::Instance().Aim(this);
}

bool SkinMenuBase::event(QEvent* event) {
    return DispatchMessage(event, *this) || QWidget::event(event);
}

bool SkinMenuBase::OnSysCommand(int wParam, qintptr lParam) {
    // Sent on before closing, so the owner gets the command ahead of kMenuClosing.
    SendSysCommand(owner_, wParam, lParam);
    Close();
    return true;
}

void SkinMenuBase::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kBackColor));
    painter.setPen(QColor::fromRgba(kBorderColor));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the given size, hence the less 1. It is drawn
    // before antialiasing is switched on, which would blur it over two pixels.
    painter.drawRect(0, 0, width() - 1, height() - 1);

    painter.setRenderHint(QPainter::Antialiasing);
    const QColor textColor = QColor::fromRgba(kTextColor);
    for (std::size_t i = 0; i < Items().size(); ++i) {
        const MenuItem& item = Items()[i];
        const ItemRect r{item.rect.left + kTextIndent, item.rect.top, item.rect.right + kTextIndent,
                         item.rect.bottom};
        const SkinMenuBase* sub = item.hasSubMenu ? ExistingSubMenu(item.id) : nullptr;
        // The flag alone draws no arrow; the sub-menu must exist and have rows. In a 156-pixel
        // menu with the right margin, rows end at 141 and the arrow spans 141 to 146, inside that
        // margin.
        if (sub != nullptr && !sub->items_.Empty()) {
            const QPolygon arrow({QPoint(r.right - 10, r.top + 5),
                                  QPoint(r.right - 10, r.bottom - 5),
                                  QPoint(r.right - 5, (r.top + r.bottom) / 2)});
            painter.setPen(QPen(textColor, 1));
            painter.setBrush(textColor);
            painter.drawPolygon(arrow);
        }
        const bool highlighted = static_cast<int>(i) == highlighted_;
        DrawSkinText(painter, item.text,
                     highlighted ? QColor::fromRgba(kHighlightColor) : textColor, false, true,
                     r.left, r.top, r.right, r.bottom, &font_);
    }
}

void SkinMenuBase::mouseMoveEvent(QMouseEvent* event) {
    const int row = items_.RowAt(event->position().toPoint());
    // Between rows and sub-menu the pointer crosses the margin, 141 to 151 in a 156-pixel menu;
    // keeping the state there stops the sub-menu from closing on the way.
    if (row < 0) {
        return;
    }
    const MenuItem& item = Items()[static_cast<std::size_t>(row)];
    if (item.hasSubMenu && item.isEnabled) {
        // Moves within the highlighted row leave its sub-menu alone; otherwise each one would
        // close and reopen it.
        if (row == highlighted_) {
            return;
        }
        OpenSubMenu(row);
    } else {
        CloseSubMenus();
    }
    if (row != highlighted_) {
        SetHighlighted(row);
    }
}

void SkinMenuBase::OpenSubMenu(int row, bool forKeyboard) {
    if (row < 0 || row >= static_cast<int>(Items().size())) {
        return;
    }
    const MenuItem& item = Items()[static_cast<std::size_t>(row)];
    // Runs even when the row has nothing to open, so at most the new row's sub-menu is left
    // showing.
    CloseSubMenus();
    SkinMenuBase* sub = item.hasSubMenu ? ExistingSubMenu(item.id) : nullptr;
    if (sub == nullptr || sub->items_.Empty()) {
        return;
    }
    // Beside this menu, its first row level with the item.
    const QPoint at =
        mapToGlobal(QPoint(width() - kSubMenuOverlap, item.rect.top - kSubMenuOverlap));
    sub->ShowAt(MenuAnchor::TopLeft, at.x(), at.y());
    // ShowAt has just cleared the highlight; the keyboard needs a starting row, while the pointer
    // brings its own.
    if (forKeyboard) {
        sub->SetHighlighted(sub->NextSelectableRow(0, 1));
    }
}

SkinMenuBase* SkinMenuBase::OpenSubMenuOf(int row) const {
    if (row < 0 || row >= static_cast<int>(Items().size())) {
        return nullptr;
    }
    const MenuItem& item = Items()[static_cast<std::size_t>(row)];
    SkinMenuBase* sub = item.hasSubMenu ? ExistingSubMenu(item.id) : nullptr;
    return sub != nullptr && sub->isVisible() ? sub : nullptr;
}

// A press only marks the row; the choice waits for the release.
void SkinMenuBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int row = items_.RowAt(event->position().toPoint());
    pressedId_ = row < 0 ? -1 : Items()[static_cast<std::size_t>(row)].id;
    highlighted_ = row;
    if (row < 0) {
        // The frame and the margins close the menu like a press outside it.
        Close();
    }
    mouseDown_ = true;
    update();
}

void SkinMenuBase::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    mouseDown_ = false;
    highlighted_ = -1;
    update();
    // The row under the release counts, not the pressed one: pressing row 0 and letting go over
    // row 2 chooses row 2.
    const int row = items_.RowAt(event->position().toPoint());
    pressedId_ = row < 0 ? -1 : Items()[static_cast<std::size_t>(row)].id;
    ChooseRow(row);
}

void SkinMenuBase::ChooseRow(int row) {
    if (row < 0 || row >= static_cast<int>(Items().size())) {
        return;
    }
    const MenuItem& item = Items()[static_cast<std::size_t>(row)];
    // Copied: the owner may rebuild the menu while it handles the choice.
    const int itemId = item.id;
    const bool hasSubMenu = item.hasSubMenu;
    // A disabled row without a sub-menu falls through and closes the chain with nothing reported.
    if (item.isEnabled && owner_ != nullptr) {
        if (hasSubMenu) {
            return;
        }
        // The style decides whether the owner hears the choice before or after the kMenuClosing
        // pair.
        if (style_.reportBeforeClose) {
            SendSysCommand(owner_, id_, itemId);
            Close();
        } else {
            Close();
            SendSysCommand(owner_, id_, itemId);
        }
        return;
    }
    if (!hasSubMenu) {
        Close();
    }
}

void SkinMenuBase::keyPressEvent(QKeyEvent* event) {
    // Every key is the menu's while it is open; one left to Qt would close the pop-up.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Down:
        SetHighlighted(NextSelectableRow(highlighted_ + 1, 1));
        return;
    case Qt::Key_Up:
        // With no highlight, Up starts at the last row; from row 0 it passes -1, which
        // NextSelectableRow wraps to the last row as well.
        SetHighlighted(NextSelectableRow(
            highlighted_ < 0 ? static_cast<int>(Items().size()) - 1 : highlighted_ - 1, -1));
        return;
    case Qt::Key_Right:
        if (highlighted_ >= 0 && Items()[static_cast<std::size_t>(highlighted_)].hasSubMenu) {
            OpenSubMenu(highlighted_, true);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        ChooseOrOpenHighlighted();
        return;
    case Qt::Key_Left:
        if (parent_ != nullptr) {
            CloseOneLevel();
        }
        return;
    case Qt::Key_Escape:
        CloseOneLevel();
        return;
    default:
        JumpToLetter(event->text());
    }
}

// Tries each row once, starting at row itself, and gives -1 when none qualifies or the menu is
// empty.
int SkinMenuBase::NextSelectableRow(int row, int step) const {
    const int count = static_cast<int>(Items().size());
    for (int tried = 0; tried < count; ++tried) {
        // The remainder of a negative number is negative in C++, so count is added and the
        // remainder taken again: row -1 of 5 becomes 4.
        const int at = ((row + step * tried) % count + count) % count;
        const MenuItem& item = Items()[static_cast<std::size_t>(at)];
        // A row without text stands between groups.
        if (item.isEnabled && !item.text.isEmpty()) {
            return at;
        }
    }
    return -1;
}

// An item inside a sub-menu highlights the row leading to it, without opening that sub-menu. An
// unknown id falls back to the first selectable row.
void SkinMenuBase::HighlightItem(int id) {
    int row = -1;
    for (std::size_t i = 0; i < Items().size() && row < 0; ++i) {
        const MenuItem& item = Items()[i];
        const SkinMenuBase* sub = item.hasSubMenu ? ExistingSubMenu(item.id) : nullptr;
        if (item.id == id || (sub != nullptr && sub->FindItem(id) != nullptr)) {
            row = static_cast<int>(i);
        }
    }
    SetHighlighted(row >= 0 ? row : NextSelectableRow(0, 1));
}

void SkinMenuBase::ChooseOrOpenHighlighted() {
    if (highlighted_ < 0) {
        return;
    }
    const MenuItem& item = Items()[static_cast<std::size_t>(highlighted_)];
    if (item.hasSubMenu && item.isEnabled) {
        OpenSubMenu(highlighted_, true);
        return;
    }
    pressedId_ = item.id;
    ChooseRow(highlighted_);
}

void SkinMenuBase::CloseOneLevel() {
    if (parent_ != nullptr) {
        // The parent hides this menu and, being still open, takes the watch back.
        parent_->CloseSubMenus();
    } else {
        Close();
    }
}

void SkinMenuBase::JumpToLetter(const QString& text) {
    if (text.isEmpty() || !text.at(0).isLetterOrNumber()) {
        return;
    }
    const int count = static_cast<int>(Items().size());
    for (int tried = 1; tried <= count; ++tried) {
        // Starts after the highlight and reaches the highlighted row last: from row 1 of 4 the
        // order is 2, 3, 0, 1, so repeating a letter cycles through its matches. With no highlight
        // it starts at row 0.
        const int row = (highlighted_ + tried + count) % count;
        const MenuItem& item = Items()[static_cast<std::size_t>(row)];
        if (item.isEnabled && item.text.startsWith(text.at(0), Qt::CaseInsensitive)) {
            SetHighlighted(row);
            return;
        }
    }
}

void SkinMenuBase::closeEvent(QCloseEvent* event) {
    // Qt closes a pop-up from outside through this event, for instance after a press in another
    // program; going through Close takes the chain along and informs the owner.
    Close();
    event->accept();
}

} // namespace torvik
