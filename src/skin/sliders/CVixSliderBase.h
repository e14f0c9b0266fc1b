#pragma once

#include "skin/FocusRing.h"

#include <QColor>
#include <QFont>
#include <QWidget>

namespace torvik {

// Visual states of the skinned sliders.
namespace SliderState {
inline constexpr int Normal = 0;
inline constexpr int Hover = 1;
inline constexpr int Dragging = 2;
inline constexpr int Disabled = 3; // while the owner has the control disabled
} // namespace SliderState

// What the one-thumb and the three-thumb sliders share: the range and step the owner sets, the
// value text settings, and the pointer handling. Pressing on the track starts a drag; leaving the
// control during a drag ends it, and coming back with the button still held resumes it. Every
// pointer position reached while dragging goes to MoveToPointer. The control keeps no reference
// to the data it shows; the owner reads the values back.
//
// The keyboard moves the value by the step (the arrows), by a page (PageUp, PageDown) or to an
// end (Home, End), reported as a drag reports it.
class CVixSliderBase : public QWidget {
public:
    explicit CVixSliderBase(QWidget* parent = nullptr);

    // steps times the step up (negative: down), kept in the range and on a multiple of the step.
    void StepBy(int steps);
    // pages times a page: a tenth of the range in whole steps, at least one step.
    void PageBy(int pages);
    void MoveToEnd(bool maximum);

    // The owner keeps maximum above minimum.
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Step() const { return step_; }
    void SetMinimum(int minimum) { minimum_ = minimum; }
    void SetMaximum(int maximum) { maximum_ = maximum; }
    void SetStep(int step) { step_ = step; }

    // Draw the value as text under each thumb (off at start).
    bool ShowValue() const { return showValue_; }
    void SetShowValue(bool show);
    // ARGB, opaque white at start.
    QRgb TextColor() const { return textColor_; }
    void SetTextColor(QRgb argb);
    const QFont& TextFont() const { return font_; }

    int VisualState() const { return visualState_; }
    int SavedState() const { return savedState_; }
    bool Pressed() const { return pressed_; }
    bool Tracking() const { return tracking_; }

protected:
    // Sends the value-change notification (wParam = control ID) to the parent window.
    void Notify(qintptr value);
    void DrawValueText(QPainter& painter, int value, int left, int top, int right, int bottom);

    // A press on the control, before the first MoveToPointer of the drag.
    virtual void BeginDrag(QPoint /*position*/) {}
    virtual void MoveToPointer(int x) = 0;
    // The left button came up, on the control or after the drag had already ended outside it.
    virtual void EndDrag() {}
    // The value the keyboard moves, and moving it there as a drag does.
    virtual int KeyValue() const = 0;
    virtual void MoveToValue(int v) = 0;
    FocusRing& Ring() { return focusRing_; }

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void KeyMoveTo(int v);
    bool Disabled() const { return visualState_ == SliderState::Disabled; }
    void PointerMoved(QPoint position, bool leftButtonHeld);
    void PointerEntered(bool leftButtonHeld);
    void PointerLeft();

    int minimum_ = 0;
    int maximum_ = 100;
    int step_ = 1;
    bool showValue_ = false;
    QFont font_;
    QRgb textColor_ = 0xFFFFFFFF;
    bool pressed_ = false;
    bool tracking_ = false;
    int visualState_ = SliderState::Normal;
    int savedState_ = SliderState::Normal;
    FocusRing focusRing_;
};

} // namespace torvik
