#pragma once

#include <QRect>
#include <QRgb>

class QEvent;
class QPainter;
class QWidget;

namespace torvik {

// The keyboard focus as a skinned control shows it: a 1-pixel frame in the skin's highlight
// colour, drawn only while the control holds a focus that came from the keyboard (Tab, Shift+Tab,
// a shortcut, with a key the last input of the program) or has had a key pressed since. A focus
// given by the pointer or by the program, also one Qt hands on with the Tab reason when a
// clicked control hides, shows nothing until a key is pressed: a mouse user never sees the ring.
class FocusRing {
public:
    static constexpr QRgb kColor = 0xFFDDFF00;

    // Starts watching the program's input (once), so the key that brings the focus counts.
    FocusRing();

    // Follows the control's focus and key events; call it from the control's event() first.
    void Follow(const QEvent& event, QWidget& control);
    bool Shown() const { return shown_; }
    // The frame just inside area, when shown.
    void Paint(QPainter& painter, const QRect& area) const;

private:
    bool shown_ = false;
};

} // namespace torvik
