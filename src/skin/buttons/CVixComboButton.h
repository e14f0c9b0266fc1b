#pragma once

#include "skin/ControlMessages.h"
#include "skin/buttons/CVixMenu.h"
#include "skin/buttons/SkinnedButton.h"

#include <QBasicTimer>
#include <QFont>
#include <functional>

namespace torvik {

// Milliseconds of a monotonic clock; the combo buttons take their tick counts from one, so tests
// can move time on.
using TickSource = std::function<qint64()>;
qint64 SteadyTicks();

// What both drop-down buttons share: a button that opens its menu on release and shows the text
// of the chosen item. The parent window hears of a choice (system command: control ID, item id)
// before the caption follows it, and of the menu closing (kMenuClosing, forwarded unchanged).
class ComboButtonBase : public SkinnedButton, public MessageReceiver {
public:
    static constexpr QRgb kNormalColor = 0xFFFFFFFF;
    static constexpr QRgb kHotColor = 0xFFDDFF00;
    // A press this soon after the menu was last seen open is the press that closed it.
    static constexpr qint64 kReopenLockMs = 200;
    static constexpr int kMenuWatchPeriodMs = 100;

    // The disabled picture is cleared.
    void SetImages(std::optional<QImage> normal, std::optional<QImage> hover,
                   std::optional<QImage> pressed);

    // Creates the menu (as wide as the button less 2) on first use, then appends an item.
    void AddItem(int id, const QString& text);
    // A menu of the class's fixed width (156 or 55 pixels); an existing one is only resized.
    void CreateMenu();
    // Opens the menu for the keyboard (Space, Enter, Alt+Down), where a click would, with the
    // current choice's row highlighted. Nothing without a menu.
    void OpenMenu();
    void SetCurrent(const QString& text, int function, int param);
    // The text of the item anywhere in the menu tree; empty when there is none.
    QString FindItemText(int id) const;

    const QString& Caption() const { return caption_; }
    int CurrentFunction() const { return currentFunction_; }
    int CurrentParam() const { return currentParam_; }
    // Cleared by the parent while it handles a choice, the caption keeps what the parent set;
    // the button sets the flag again afterwards.
    bool CaptionFollowsMenu() const { return captionFollowsMenu_; }
    void SetCaptionFollowsMenu(bool follows) { captionFollowsMenu_ = follows; }
    bool DrawsCaption() const { return drawCaption_; }
    void SetDrawCaption(bool draw);
    bool OpensUpward() const { return openUpward_; }
    void SetOpenUpward(bool upward) { openUpward_ = upward; }
    const QFont& CaptionFont() const { return font_; }

    bool MenuOpen() const;
    // Null until the menu is made.
    SkinMenuBase* BaseMenu() const { return menu_; }

    void SetTickSource(TickSource ticks) { ticks_ = std::move(ticks); }

protected:
    struct Style {
        int menuWidth;    // CreateMenu's fixed width
        int captionInset; // left edge of the caption
        int captionBottomInset;
        bool shortens;   // drops characters until the caption fits
        int dropOverlap; // the menu opens this many pixels above the button's bottom edge
    };

    ComboButtonBase(QWidget* parent, Style style);

    void MakeMenu(const QRect& rect);
    void SetCaptionFontTo(const QFont& font);
    virtual SkinMenuBase* NewMenu(const QRect& rect, int id) = 0;

    void LeftButtonDown() override;
    void LeftButtonUp() override;
    bool KeyPressed(const QKeyEvent& key) override;
    void DrawCaption(QPainter& painter) override;
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool OnSysCommand(int wParam, qintptr lParam) override;

private:
    void ShowMenu();

    Style style_;
    SkinMenuBase* menu_ = nullptr; // Qt child of the button
    QString caption_;
    int currentFunction_ = -1;
    int currentParam_ = -1;
    QFont font_;
    bool drawCaption_ = true;
    bool captionFollowsMenu_ = true;
    bool openUpward_ = false;
    bool reopenLock_ = false;
    qint64 menuSeenAt_ = 0;
    QBasicTimer menuWatch_; // timer 1
    TickSource ticks_ = SteadyTicks;
};

// The drop-down of the function buttons, profile buttons and language button. A caption wider
// than the text rectangle less 45 pixels loses up to ten trailing characters per paint, for good.
class CVixComboButton : public ComboButtonBase {
public:
    static constexpr int kMenuWidth = 156;
    static constexpr int kCaptionInset = 11;
    static constexpr int kCaptionBottomInset = 3;
    static constexpr int kCaptionReserve = 45;
    static constexpr int kMaxCharactersDroppedPerPaint = 10;

    explicit CVixComboButton(QWidget* parent = nullptr);

    // An item under the menu's item parentId; nothing without a menu.
    void AddSubItem(int id, int parentId, const QString& text);
    CVixMenu* Menu() const { return static_cast<CVixMenu*>(BaseMenu()); }

protected:
    SkinMenuBase* NewMenu(const QRect& rect, int id) override;
};

// The angle-snap drop-down: a 55-pixel flat menu opening right at the bottom edge, and a caption
// that is never shortened.
class CZUMComboButton : public ComboButtonBase {
public:
    static constexpr int kMenuWidth = 55;
    static constexpr int kCaptionInset = 9;

    explicit CZUMComboButton(QWidget* parent = nullptr);

    // The skin's own face, 13 pixels.
    void SetCaptionFont();
    CZUMMenu* Menu() const { return static_cast<CZUMMenu*>(BaseMenu()); }

protected:
    SkinMenuBase* NewMenu(const QRect& rect, int id) override;
};

} // namespace torvik
