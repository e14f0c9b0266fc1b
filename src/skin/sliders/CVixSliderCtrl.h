#pragma once

#include "skin/sliders/CVixSliderBase.h"

#include <QImage>
#include <optional>

namespace torvik {

// A horizontal slider with one thumb, drawn from pictures the owner gives it. Each value the
// pointer reaches that differs from the last one reported goes to the parent window as a system
// command (wParam = control ID, lParam = value).
class CVixSliderCtrl : public CVixSliderBase {
public:
    explicit CVixSliderCtrl(QWidget* parent = nullptr);

    // Replaces all four pictures. The thumb is drawn at the normal picture's size whichever
    // picture the state shows; without a normal picture there is no thumb.
    void SetPictures(std::optional<QImage> background, std::optional<QImage> thumbNormal,
                     std::optional<QImage> thumbHover, std::optional<QImage> thumbDisabled);

    int Position() const { return position_; }
    int LastNotified() const { return lastNotified_; }
    // Stores v unchanged (no clamping, no snapping) and reports it, unless it is the value last
    // reported.
    void SetPosition(int v);
    // Moves the thumb by whole steps (a page is a fifth of the range, at least one step), kept in
    // the range, with the notification of a drag (keyboard and screen readers).
    void StepBy(int steps);
    void PageBy(int pages);

protected:
    void MoveToPointer(int x) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int ThumbWidth() const;

    std::optional<QImage> background_;
    std::optional<QImage> thumbNormal_;
    std::optional<QImage> thumbHover_;
    std::optional<QImage> thumbDisabled_;
    int position_ = 0;
    int lastNotified_ = 0;
};

} // namespace torvik
