/*
 * Implements buttons that open a menu below or above themselves and show the chosen entry as
 * caption. A press, release or key leads to ShowMenu; the menu's choice comes back as a system
 * command to OnSysCommand, which tells the parent and then updates the caption. A timer notes when
 * the menu was last seen open, so that the click that closes it does not open it again. The two
 * concrete classes differ in their style values and in the menu they create.
 */
#include "skin/buttons/CVixComboButton.h"

#include "skin/Skin.h"
#include "skin/accessibility/SkinAccessibility.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>
#include <chrono>

namespace torvik {

namespace {

// One character off the end; a surrogate pair goes as a whole.
void DropLastCharacter(QString& text) {
    // The size is tested first, so a single character is not looked at as half of a pair.
    const qsizetype size = text.size();
    const bool pair =
        size >= 2 && text.at(size - 1).isLowSurrogate() && text.at(size - 2).isHighSurrogate();
    text.chop(pair ? 2 : 1);
}

} // namespace

// Counts from the steady clock, so setting the system time does not disturb the differences taken
// below. The number itself has no meaning as a date.
qint64 SteadyTicks() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ComboButtonBase::ComboButtonBase(QWidget* parent, Style style)
    : SkinnedButton(parent), style_(style) {
    SetCaptionFontTo(SkinFont("Arial", 15, 400));
}

void ComboButtonBase::SetImages(std::optional<QImage> normal, std::optional<QImage> hover,
                                std::optional<QImage> pressed) {
    StorePictures(std::move(normal), std::move(hover), std::move(pressed), std::nullopt);
}

// Not for the base constructor: NewMenu is supplied by the derived class, which does not exist yet
// at that point.
void ComboButtonBase::MakeMenu(const QRect& rect) {
    // Menus are told apart by their id; the tick count of creation makes one.
    menu_ = NewMenu(rect, static_cast<int>(ticks_()));
}

void ComboButtonBase::AddItem(int id, const QString& text) {
    if (menu_ == nullptr) {
        // A menu made by its first item is as wide as the button at that moment, less 2. A call to
        // CreateMenu before or after gives it the style's width instead.
        MakeMenu(QRect(0, 0, width() - 2, 10));
    }
    menu_->AddItem(id, text);
}

void ComboButtonBase::CreateMenu() {
    if (menu_ == nullptr) {
        MakeMenu(QRect(0, 0, style_.menuWidth, 10));
    } else {
        // The existing menu is resized, not replaced, so its items stay.
        menu_->setGeometry(0, 0, style_.menuWidth, 20);
    }
}

// Sets what the button shows without telling the parent; only a choice in the menu sends a
// command.
void ComboButtonBase::SetCurrent(const QString& text, int function, int param) {
    caption_ = text;
    currentFunction_ = function;
    currentParam_ = param;
    update();
    AnnounceValue(this, caption_);
}

// Empty when there is no menu or no such item, which a caller cannot tell from an item with an
// empty text.
QString ComboButtonBase::FindItemText(int id) const {
    const MenuItem* item = menu_ != nullptr ? menu_->FindItem(id) : nullptr;
    return item != nullptr ? item->text : QString();
}

void ComboButtonBase::SetDrawCaption(bool draw) {
    drawCaption_ = draw;
    update();
}

void ComboButtonBase::SetCaptionFontTo(const QFont& font) {
    font_ = font;
    // The painter starts with the widget's font; the caption is measured with it.
    setFont(font);
    update();
}

void ComboButtonBase::LeftButtonDown() {
    SetVisualState(ButtonState::Pressed, true);
    // Pressing the button while its menu is open closes the menu before the release arrives. If
    // the menu was seen less than kReopenLockMs ago, this press counts as that closing and its
    // release opens nothing; at exactly kReopenLockMs the button is free again.
    reopenLock_ = ticks_() - menuSeenAt_ < kReopenLockMs;
}

void ComboButtonBase::LeftButtonUp() {
    SetVisualState(ButtonState::Normal, false);
    if (menu_ == nullptr || reopenLock_) {
        return;
    }
    // Stays locked until the next press works it out anew, so a release without a press does not
    // open the menu again.
    reopenLock_ = true;
    ShowMenu();
}

bool ComboButtonBase::MenuOpen() const {
    return menu_ != nullptr && menu_->isVisible();
}

// Needs a menu; both callers test for one first.
void ComboButtonBase::ShowMenu() {
    menuWatch_.start(kMenuWatchPeriodMs, this);
    // Seen from the start, so a press before the first watch tick still counts as closing it.
    menuSeenAt_ = ticks_();
    if (openUpward_) {
        const QPoint topLeft = mapToGlobal(QPoint(0, 0));
        menu_->ShowAt(MenuAnchor::BottomLeft, topLeft.x(), topLeft.y());
    } else {
        const QPoint bottomLeft = mapToGlobal(QPoint(0, height()));
        // The menu overlaps the button by dropOverlap: for a button at y 100 that is 30 high, an
        // overlap of 2 puts the menu's top at 128.
        menu_->ShowAt(MenuAnchor::TopLeft, bottomLeft.x(), bottomLeft.y() - style_.dropOverlap);
    }
}

// The keyboard's way in. It skips the reopen lock, which concerns mouse presses, and highlights
// the current entry so that arrow keys have a starting point.
void ComboButtonBase::OpenMenu() {
    if (menu_ == nullptr || !isEnabled()) {
        return;
    }
    ShowMenu();
    menu_->HighlightItem(currentFunction_);
}

bool ComboButtonBase::KeyPressed(const QKeyEvent& key) {
    // Some platforms mark arrow keys as keypad keys, so that modifier is ignored in the
    // comparison.
    const bool altDown =
        key.key() == Qt::Key_Down && (key.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    if (!altDown && !IsPressKey(key)) {
        return false;
    }
    OpenMenu();
    return true;
}

void ComboButtonBase::DrawCaption(QPainter& painter) {
    if (!drawCaption_) {
        return;
    }
    const int left = style_.captionInset;
    const int bottom = height() - style_.captionBottomInset;
    if (style_.shortens) {
        const QFontMetrics metrics(painter.font());
        // A button 150 wide with an inset of 10 and a reserve of 20 would leave 120 pixels.
        // Characters come off caption_ itself, so the shortened text stays after this paint, and
        // the limit bounds the work of one paint.
        const int maxWidth = (width() - left) - CVixComboButton::kCaptionReserve;
        for (int dropped = 0; dropped < CVixComboButton::kMaxCharactersDroppedPerPaint &&
                              !caption_.isEmpty() && metrics.horizontalAdvance(caption_) > maxWidth;
             ++dropped) {
            DropLastCharacter(caption_);
        }
    }
    const QRgb color = VisualState() == ButtonState::Hover ? kHotColor : kNormalColor;
    DrawSkinText(painter, caption_, CaptionColor(color), false, true, left, 0, width(), bottom,
                 &font_);
}

bool ComboButtonBase::event(QEvent* event) {
    // Messages from the menu are tried first; what the dispatcher does not take goes on as an
    // ordinary widget event.
    return DispatchMessage(event, *this) || SkinnedButton::event(event);
}

void ComboButtonBase::timerEvent(QTimerEvent* event) {
    if (event->timerId() != menuWatch_.timerId()) {
        SkinnedButton::timerEvent(event);
        return;
    }
    if (menu_ != nullptr && menu_->isVisible()) {
        // Renewed at each tick while the menu shows, so the time lags its closing by about one
        // period at most.
        menuSeenAt_ = ticks_();
    } else {
        // Nothing to watch until the menu opens again; an idle window wakes for nothing.
        menuWatch_.stop();
    }
}

bool ComboButtonBase::OnSysCommand(int wParam, qintptr lParam) {
    // Tested before the lookup, because here lParam is passed on as it came and not taken for an
    // item id.
    if (wParam == kMenuClosing) {
        SendSysCommand(parentWidget(), kMenuClosing, lParam);
        return true;
    }
    const MenuItem* item = menu_ != nullptr ? menu_->FindItem(static_cast<int>(lParam)) : nullptr;
    if (item == nullptr) {
        return false;
    }
    // Copied before the parent runs: it may rebuild the menu while it handles the choice.
    const QString text = item->text;
    const int itemId = item->id;
    SendSysCommand(parentWidget(), ControlId(this), itemId);
    // Read after the parent has run. A false flag keeps the old caption for this one choice and is
    // then set back to true.
    if (captionFollowsMenu_) {
        caption_ = text;
        currentFunction_ = itemId;
        update();
        AnnounceValue(this, caption_);
    } else {
        captionFollowsMenu_ = true;
    }
    return false;
}

CVixComboButton::CVixComboButton(QWidget* parent)
    : ComboButtonBase(parent, Style{kMenuWidth, kCaptionInset, kCaptionBottomInset, true, 2}) {}

void CVixComboButton::AddSubItem(int id, int parentId, const QString& text) {
    // Without a menu the sub-item is dropped, so AddItem or CreateMenu has to come first.
    if (CVixMenu* menu = Menu()) {
        menu->AddSubItem(id, parentId, text);
    }
}

SkinMenuBase* CVixComboButton::NewMenu(const QRect& rect, int id) {
    return new CVixMenu("menu", rect, this, id);
}

// No shortening and no overlap: a long caption is drawn as it is, and the menu starts right at the
// button's lower edge.
CZUMComboButton::CZUMComboButton(QWidget* parent)
    : ComboButtonBase(parent, Style{kMenuWidth, kCaptionInset, 0, false, 0}) {}

void CZUMComboButton::SetCaptionFont() {
    SetCaptionFontTo(SkinFont(kSkinFontFace, 13, 400));
}

SkinMenuBase* CZUMComboButton::NewMenu(const QRect& rect, int id) {
    return new CZUMMenu("menu", rect, this, id);
}

} // namespace torvik
