#include "skin/buttons/CVixMenu.h"

#include "skin/Skin.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace torvik {

namespace {

GlobalPressHookInstaller& GlobalPressHook() {
    static GlobalPressHookInstaller install;
    return install;
}

} // namespace

void SetGlobalPressHook(GlobalPressHookInstaller install) {
    GlobalPressHook() = std::move(install);
}

// Watches left presses in the whole program, and on the desktop through the global press hook,
// while a menu is open, for the one menu it is aimed at. One per menu class, so a CZUMMenu and a
// CVixMenu can be watched at the same time. A press seen by both reaches the menu twice; the
// second finds it closed already.
class MenuHook : public QObject {
public:
    void Aim(SkinMenuBase* menu) {
        if (!installed_) {
            qApp->installEventFilter(this);
            installed_ = true;
            if (GlobalPressHook()) {
                globalHook_ = GlobalPressHook()([this](QPoint globalPosition) {
                    if (target_ != nullptr) {
                        target_->OutsidePress(globalPosition);
                    }
                });
            }
        }
        target_ = menu;
    }
    void Remove() {
        if (installed_) {
            qApp->removeEventFilter(this);
            installed_ = false;
            globalHook_.reset();
        }
        target_ = nullptr;
    }
    bool Targets(const SkinMenuBase* menu) const { return target_ == menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool press = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseButtonDblClick;
        // A press reaches the window object and then the widget; only the widget is counted.
        if (press && watched->isWidgetType() && target_ != nullptr) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                target_->OutsidePress(mouse->globalPosition().toPoint());
            }
        }
        return false;
    }

private:
    QPointer<SkinMenuBase> target_;
    bool installed_ = false;
    std::shared_ptr<void> globalHook_;
};

namespace {

constexpr int kItemRightMargin = 15;
constexpr int kTextIndent = 10;
constexpr int kSubMenuOverlap = 5;
constexpr QRect kSubMenuRect(0, 0, 50, 10);

MenuHook& VixMenuHook() {
    static MenuHook hook;
    return hook;
}

MenuHook& ZumMenuHook() {
    static MenuHook hook;
    return hook;
}

} // namespace

int MenuHeight(int itemCount, int textHeight) {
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
        return {at.x(), at.y() - size.height()};
    case MenuAnchor::BottomRight:
        return {at.x() - size.width(), at.y() - size.height()};
    }
    return at;
}

SkinMenuBase::SkinMenuBase(const QString& windowName, const QRect& rect, QWidget* owner, int id,
                           QWidget* qtParent, Style style, MenuHook& hook)
    : QWidget(qtParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), id_(id),
      owner_(owner), style_(style), hook_(hook), font_(SkinFont("Arial", 15, 400)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setWindowTitle(windowName);
    setFont(font_);
    setGeometry(rect);
}

SkinMenuBase::~SkinMenuBase() {
    if (hook_.Targets(this)) {
        hook_.Remove();
    }
}

void SkinMenuBase::SetHighlighted(int row) {
    highlighted_ = row;
    update();
}

void SkinMenuBase::AddItem(int id, const QString& text) {
    if (OwnItem(id) != nullptr) {
        return;
    }
    items_.push_back(MenuItem{id, {}, text, true, false});
    update();
}

const MenuItem* SkinMenuBase::FindItem(int id) const {
    for (const MenuItem& item : items_) {
        if (item.id == id) {
            return &item;
        }
    }
    for (const SkinMenuBase* sub : subMenus_) {
        if (const MenuItem* item = sub->FindItem(id)) {
            return item;
        }
    }
    return nullptr;
}

void SkinMenuBase::ClearItems() {
    items_.clear();
    update();
}

MenuItem* SkinMenuBase::OwnItem(int id) {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [id](const MenuItem& item) { return item.id == id; });
    return found == items_.end() ? nullptr : &*found;
}

SkinMenuBase* SkinMenuBase::ExistingSubMenu(int id) const {
    const auto found = std::find_if(subMenus_.begin(), subMenus_.end(),
                                    [id](const SkinMenuBase* sub) { return sub->id_ == id; });
    return found == subMenus_.end() ? nullptr : *found;
}

void SkinMenuBase::AdoptSubMenu(SkinMenuBase* sub) {
    sub->parent_ = this;
    subMenus_.push_back(sub);
}

void SkinMenuBase::Layout() {
    if (items_.empty()) {
        hide();
        return;
    }
    // Like a text extent, the row height is the font's cell height whatever the text.
    const int textHeight = QFontMetrics(font_).height();
    resize(width(), MenuHeight(static_cast<int>(items_.size()), textHeight));
    const int rightEdge = style_.fullWidthItems ? width() : width() - kItemRightMargin;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i].rect = MenuItemRect(static_cast<int>(i), textHeight, rightEdge);
    }
}

void SkinMenuBase::ShowAt(MenuAnchor anchor, int x, int y) {
    Layout();
    if (items_.empty()) {
        return;
    }
    highlighted_ = -1;
    if (anchor != MenuAnchor::BottomRight || style_.bottomRightAnchor) {
        move(MenuOrigin(anchor, QPoint(x, y), size()));
    }
    Layout();
    show();
    update();
    AimHook();
}

void SkinMenuBase::Close() {
    if (!isVisible()) {
        return;
    }
    SendSysCommand(owner_, kMenuClosing, 1);
    hide();
    if (parent_ != nullptr) {
        parent_->Close();
    }
    CloseSubMenus();
    SendSysCommand(owner_, kMenuClosing, 0);
    if (parent_ == nullptr) {
        hook_.Remove();
    }
}

void SkinMenuBase::CloseSubMenus() {
    for (SkinMenuBase* sub : subMenus_) {
        if (sub->isVisible()) {
            SendSysCommand(owner_, kMenuClosing, 1);
            sub->CloseSubMenus();
            sub->hide();
            SendSysCommand(owner_, kMenuClosing, 0);
        }
    }
    // A closing chain ends with the watch removed; only a menu still open is watched again.
    if (isVisible()) {
        AimHook();
    }
}

void SkinMenuBase::AimHook() {
    hook_.Aim(this);
}

void SkinMenuBase::OutsidePress(QPoint globalPoint) {
    if (!isVisible()) {
        return;
    }
    for (const SkinMenuBase* menu = this; menu != nullptr; menu = menu->parent_) {
        if (menu->geometry().contains(globalPoint)) {
            return;
        }
    }
    Close();
}

int SkinMenuBase::RowAt(QPoint point) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].rect.Contains(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SkinMenuBase::event(QEvent* event) {
    return DispatchMessage(event, *this) || QWidget::event(event);
}

bool SkinMenuBase::OnSysCommand(int wParam, qintptr lParam) {
    SendSysCommand(owner_, wParam, lParam);
    Close();
    return true;
}

void SkinMenuBase::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kBackColor));
    painter.setPen(QColor::fromRgba(kBorderColor));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);

    painter.setRenderHint(QPainter::Antialiasing);
    const QColor textColor = QColor::fromRgba(kTextColor);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const MenuItem& item = items_[i];
        const ItemRect r{item.rect.left + kTextIndent, item.rect.top, item.rect.right + kTextIndent,
                         item.rect.bottom};
        const SkinMenuBase* sub = item.hasSubMenu ? ExistingSubMenu(item.id) : nullptr;
        if (sub != nullptr && !sub->items_.empty()) {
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
    const int row = RowAt(event->position().toPoint());
    if (row < 0) {
        return;
    }
    const MenuItem& item = items_[static_cast<std::size_t>(row)];
    if (item.hasSubMenu && item.isEnabled) {
        if (row == highlighted_) {
            return;
        }
        CloseSubMenus();
        SkinMenuBase* sub = ExistingSubMenu(item.id);
        if (sub != nullptr && !sub->items_.empty()) {
            // Beside this menu, its first row level with the item.
            sub->ShowAt(MenuAnchor::TopLeft, x() + width() - kSubMenuOverlap,
                        y() + item.rect.top - kSubMenuOverlap);
        }
    } else {
        CloseSubMenus();
    }
    if (row != highlighted_) {
        highlighted_ = row;
        update();
    }
}

void SkinMenuBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int row = RowAt(event->position().toPoint());
    pressedId_ = row < 0 ? -1 : items_[static_cast<std::size_t>(row)].id;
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
    const int row = RowAt(event->position().toPoint());
    pressedId_ = row < 0 ? -1 : items_[static_cast<std::size_t>(row)].id;
    if (row < 0) {
        return;
    }
    const MenuItem* item = FindItem(pressedId_);
    // Copied: the owner may rebuild the menu while it handles the choice.
    const int itemId = item->id;
    const bool hasSubMenu = item->hasSubMenu;
    if (item->isEnabled && owner_ != nullptr) {
        if (hasSubMenu) {
            return;
        }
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

CVixMenu::CVixMenu(const QString& windowName, const QRect& rect, QWidget* owner, int id)
    : SkinMenuBase(windowName, rect, owner, id, owner, Style{false, false, true}, VixMenuHook()) {}

CVixMenu::CVixMenu(const QString& windowName, const QRect& rect, QWidget* owner, int id,
                   CVixMenu* parentMenu)
    : SkinMenuBase(windowName, rect, owner, id, parentMenu, Style{false, false, true},
                   VixMenuHook()) {}

void CVixMenu::AddSubItem(int id, int parentId, const QString& text) {
    MenuItem* parentItem = OwnItem(parentId);
    if (parentItem == nullptr) {
        return;
    }
    parentItem->hasSubMenu = true;
    GetSubMenu(parentId)->AddItem(id, text);
}

void CVixMenu::AddSubSubItem(int id, int parentId, const QString& text) {
    constexpr int kThirdLevelParent = 3;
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
    const CVixMenu* menu = Id() == id ? this : GetSubMenu(id);
    const QFontMetrics metrics(menu->MenuFont());
    int widest = 0;
    for (const MenuItem& item : menu->Items()) {
        widest = std::max(widest, metrics.horizontalAdvance(item.text));
    }
    return widest;
}

CZUMMenu::CZUMMenu(const QString& windowName, const QRect& rect, QWidget* owner, int id)
    : SkinMenuBase(windowName, rect, owner, id, owner, Style{true, true, false}, ZumMenuHook()) {}

} // namespace torvik
