#pragma once

#include "skin/ControlMessages.h"
#include "skin/FocusRing.h"
#include "skin/sliders/CColorButton.h"

#include <QAbstractButton>
#include <QImage>
#include <optional>

namespace torvik {

class CColorPanel;

// Visual states of the colour button.
namespace ColorButtonState {
inline constexpr int Normal = 0;
inline constexpr int Hover = 1;
inline constexpr int Pressed = 2;
} // namespace ColorButtonState

// A skinned push button that opens its own colour panel just below itself. A colour chosen on the
// panel becomes the button's colour and goes to the parent page as a system command
// (wParam = the button's control ID, lParam = the colour). A click while the panel is shown
// closes it without a choice. The button does not show its colour; the page does.
//
// By keyboard: Space or Enter opens the panel held for the keyboard (it stays open while the
// button has the focus), the arrows move the mark over its swatches, Space or Enter chooses the
// marked colour and Escape closes it.
class CVixCbnColorButton : public QAbstractButton, public MessageReceiver {
public:
    static constexpr ColorRef kStartColor = MakeColorRef(255, 0, 0);

    explicit CVixCbnColorButton(QWidget* parent = nullptr);

    // Replaces the button's pictures and the panel's picture; the first call creates the panel.
    void SetPictures(std::optional<QImage> normal, std::optional<QImage> hover,
                     std::optional<QImage> pressed, std::optional<QImage> panelPicture);

    // Null until the first SetPictures.
    CColorPanel* Panel() const { return panel_; }
    ColorRef Color() const { return color_; }
    int VisualState() const { return visualState_; }
    bool Pressed() const { return pressed_; }
    bool Tracking() const { return tracking_; }
    // Shows the pressed picture while set.
    bool Selected() const { return selected_; }
    void SetSelected(bool selected);

    bool OnSysCommand(int wParam, qintptr lParam) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Clicked();
    // The keys of an open panel; false for the others.
    bool PanelKey(const QKeyEvent& key);
    void PointerEntered(bool leftButtonHeld);
    void PointerLeft();

    std::optional<QImage> normal_;
    std::optional<QImage> hover_;
    std::optional<QImage> pressedPicture_;
    CColorPanel* panel_ = nullptr; // a child: shown and hidden, never re-created
    ColorRef color_ = kStartColor;
    bool pressed_ = false;
    bool tracking_ = false;
    int visualState_ = ColorButtonState::Normal;
    bool selected_ = false;
    bool keyClick_ = false; // the click being handled came from a key
    FocusRing focusRing_;
};

} // namespace torvik
