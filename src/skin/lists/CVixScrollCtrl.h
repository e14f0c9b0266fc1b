#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <optional>

namespace torvik {

// The control id the owners give their scroll bar; the bar reports its position as the system
// command (its id, position).
inline constexpr int kScrollBarControlId = 100;

// The seven pictures of a scroll bar. "First" is the top (or left) arrow, "second" the bottom (or
// right) one; the pressed pictures are shown while that part is held.
struct ScrollImages {
    QImage background;
    QImage thumbNormal;
    QImage thumbPressed;
    QImage firstArrowNormal;
    QImage firstArrowPressed;
    QImage secondArrowNormal;
    QImage secondArrowPressed;
};

// The macro page's scroll bars, from the scroll sheets: the whole normal sheet is the track; the
// down sheet gives thumb and arrows their normal look, the over sheet their pressed look.
ScrollImages MacroScrollImages();

class CVixScrollCtrl;

// Puts a list's scroll bar at its parent's right edge, as wide as its background and as high as
// the parent, and starts its range at the number of rows of rowHeight the parent shows.
void PlaceScrollBar(CVixScrollCtrl& bar, ScrollImages images, int rowHeight);

// A skinned scroll bar: two arrows, a track between them and a thumb of the thumb picture's size.
// Vertical when the control is at least as high as wide, horizontal otherwise. An arrow click
// jumps to that end of the range; pressing or dragging in the track puts the thumb's centre
// under the pointer. Every change of position is reported to the parent as the system command
// (control id, position).
class CVixScrollCtrl : public QWidget {
public:
    enum MouseState { None = 0, Hovering = 1, Dragging = 2 };
    enum Part { NoPart = 0, FirstArrow = 1, Thumb = 2, SecondArrow = 3 };

    explicit CVixScrollCtrl(QWidget* parent = nullptr);

    // Takes the pictures and lays the parts out for the current size and orientation.
    void SetImages(ScrollImages images);

    // Clamps p to the range, moves the thumb and reports p to the parent.
    void SetPosition(int p);
    // The range alone; the thumb and the position stay until the next SetPosition.
    void SetMinimum(int minimum) { minimum_ = minimum; }
    void SetMaximum(int maximum) { maximum_ = maximum; }

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Position() const { return position_; }
    bool Vertical() const { return vertical_; }
    int CurrentMouseState() const { return mouseState_; }
    int PressedPart() const { return pressedPart_; }

    QRect FirstArrowRect() const { return firstArrow_; }
    QRect SecondArrowRect() const { return secondArrow_; }
    QRect TrackRect() const { return track_; }
    QRect ThumbRect() const { return thumb_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void LayOut();
    void PlaceThumb();
    // Along the bar: y when vertical, x when horizontal.
    int Along(QPoint point) const { return vertical_ ? point.y() : point.x(); }
    void DragTo(QPoint point);
    void Notify(int position);
    void EndHover();

    ScrollImages images_;
    bool hovering_ = false;
    int mouseState_ = None;
    QRect firstArrow_;
    QRect secondArrow_;
    QRect track_;
    QRect thumb_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    bool vertical_ = true;
    int pressedPart_ = NoPart;
    // What the parent was last told, so that a drag over one position reports it once.
    std::optional<int> reported_;
};

} // namespace torvik
