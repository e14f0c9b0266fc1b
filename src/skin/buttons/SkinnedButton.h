#pragma once

#include "skin/FocusRing.h"
#include "skin/Skin.h"

#include <QColor>
#include <QImage>
#include <QRgb>
#include <QWidget>
#include <optional>
#include <utility>

namespace torvik {

// The pictures a skinned button draws, each optional; a null image counts as missing.
struct ButtonPictures {
    std::optional<QImage> normal;
    std::optional<QImage> hover;
    std::optional<QImage> pressed;
    std::optional<QImage> disabled;
};

// visualState values.
namespace ButtonState {
inline constexpr int Normal = 0;
inline constexpr int Hover = 1;
inline constexpr int Pressed = 2;
} // namespace ButtonState

// The picture to draw, or null when none applies. First match wins: disabled picture of a
// disabled window; pressed picture while selected (or checked); then the picture of the visual
// state. A state without its picture draws nothing: there is no fallback to the normal picture.
const QImage* ChooseButtonPicture(const ButtonPictures& pictures, bool windowDisabled,
                                  bool selected, int visualState);

// Captions use only the RGB part of the skin's ARGB colours.
QColor CaptionColor(QRgb argb);

// What the four skinned buttons share: the pictures stretched over the whole widget, the visual
// state and the pointer tracking. The background is never filled, so whatever the window drew
// below shows where no picture is drawn.
//
// Pointer tracking follows enter and leave: entering starts tracking (visualState 1, mouseDown
// taken from the left button), leaving or a move outside while the button is held (Qt's implicit
// grab) ends it and clears mouseDown. A release outside the widget never counts as a click.
//
// The keyboard reaches every button by Tab (a click does not move the focus, as before): Space,
// and Enter where the window leaves it, press the focused button.
class SkinnedButton : public QWidget {
public:
    // What a full left click inside does: the same notifications, guards and state. Nothing
    // while disabled.
    void Activate();

    int VisualState() const { return visualState_; }
    bool MouseDown() const { return mouseDown_; }
    bool Tracking() const { return tracking_; }
    // The pictures, each cut by now.
    const ButtonPictures& Pictures() const;
    // Replaces the picture of one state (SkinState::Normal .. Disabled).
    void SetPicture(int state, std::optional<QImage> picture);
    // The control's own rectangle (its place in its window) cut from a state's sheet of the
    // family; a state the family lacks leaves the picture missing. The normal picture is cut at
    // once; the others when first drawn or asked for, since most are never seen (a cut at 2x
    // holds four times the pixels): only the sheet is checked now.
    void CutPicture(SkinFamily family, int state);

protected:
    explicit SkinnedButton(QWidget* parent);

    void StorePictures(std::optional<QImage> normal, std::optional<QImage> hover,
                       std::optional<QImage> pressed, std::optional<QImage> disabled);
    void SetVisualState(int visualState, bool mouseDown);

    // isSelected or checked: draws the pressed picture.
    virtual bool ShowsSelected() const { return false; }
    // Tracking has just started.
    virtual void PointerEntered() {}
    // Left button down and up inside the widget.
    virtual void LeftButtonDown() = 0;
    virtual void LeftButtonUp() = 0;
    virtual void DrawCaption(QPainter& /*painter*/) {}
    // A key pressed on the focused button; true when it acted on it. Space and Enter press it.
    virtual bool KeyPressed(const QKeyEvent& key);

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void StartTracking(bool leftButtonHeld);
    void StopTracking();

    // A cut put off until its picture is wanted: where it comes from.
    struct LaterCut {
        SkinFamily family;
        QRect rect;
    };
    // Makes a put-off cut of the state (SkinState) now.
    void CutNow(int state) const;

    mutable ButtonPictures pictures_;
    mutable std::optional<LaterCut> laterCuts_[4]; // by state
    int visualState_ = ButtonState::Normal;
    bool mouseDown_ = false;
    bool tracking_ = false;
    FocusRing focusRing_;
};

// Space or Enter (either Enter key) without Ctrl, Alt or Shift.
bool IsPressKey(const QKeyEvent& key);

} // namespace torvik
