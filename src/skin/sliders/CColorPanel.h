#pragma once

#include "skin/sliders/CColorButton.h"

#include <QBasicTimer>
#include <QImage>
#include <QWidget>
#include <array>
#include <chrono>
#include <optional>
#include <span>

namespace torvik {

// The colour button's pop-up: a frameless window that shows the panel picture and turns a click
// on one of its twenty swatches into a colour for its owner. Showing it does not take the focus
// from the window underneath. While shown it checks every two seconds whether the pointer is
// still over it or over its owner, and hides itself when it is over neither.
//
// The keyboard works it through its owner, which keeps the focus: while the keyboard holds the
// panel the pointer checks rest (the panel stays open however long the keys take), a white and
// black frame marks one swatch, and the owner moves and chooses it.
class CColorPanel : public QWidget {
public:
    static constexpr std::chrono::milliseconds kAutoHidePeriod{2000};

    // A hidden panel owned by owner (which receives the colours and is the panel's Qt parent).
    // panelId is kept for the owner's records only.
    CColorPanel(QWidget* owner, quint32 panelId);

    // Drawn stretched over the panel; ShowBelow makes the panel the picture's natural size.
    void SetPicture(std::optional<QImage> picture);
    const std::optional<QImage>& Picture() const { return picture_; }

    // Shows the panel with its top-left corner at the screen point and starts the auto-hide
    // checks.
    void ShowBelow(QPoint screenPosition);

    // The colour goes to the owner as a system command with wParam = the panel's control ID
    // (it has none of its own, so 0) and lParam = the swatch's colour.
    QWidget* Owner() const { return owner_; }
    quint32 PanelId() const { return panelId_; }
    std::span<const CColorButton> Swatches() const { return swatches_; }
    // The swatch holding the panel point, or null for the gaps and the border.
    const CColorButton* SwatchAt(QPoint position) const;
    // What a click on the swatch does: its colour goes to the owner and the panel hides.
    void ChooseSwatch(int index);
    bool Pressed() const { return pressed_; }

    // Held, the panel stops the pointer checks and marks a swatch (the one of colour, else the
    // first); let go, the checks start again while it is shown and the mark goes.
    void HoldForKeyboard(bool held, ColorRef colour = 0);
    bool KeyboardHeld() const { return keyboardHeld_; }
    bool AutoHideRunning() const { return autoHideTimer_.isActive(); }
    // The marked swatch's index, -1 for none.
    int Highlighted() const { return highlighted_; }
    // Moves the mark by columns and rows, stopping at the edges.
    void MoveHighlight(int columns, int rows);
    // The marked swatch's colour goes to the owner as a click on it sends it; the panel hides.
    void ChooseHighlighted();

    std::chrono::milliseconds AutoHidePeriod() const { return autoHidePeriod_; }
    // Tests shorten the wait; takes effect from the next ShowBelow.
    void SetAutoHidePeriod(std::chrono::milliseconds period) { autoHidePeriod_ = period; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool PointerOverPanelOrOwner() const;

    QWidget* owner_;
    quint32 panelId_;
    bool pressed_ = false;
    std::optional<QImage> picture_;
    std::array<CColorButton, kColorPanelSwatches.size()> swatches_ = kColorPanelSwatches;
    QBasicTimer autoHideTimer_;
    std::chrono::milliseconds autoHidePeriod_ = kAutoHidePeriod;
    bool keyboardHeld_ = false;
    int highlighted_ = -1;
};

} // namespace torvik
