#pragma once

#include "skin/sliders/CVixSliderBase.h"

#include <QImage>
#include <QRect>
#include <array>
#include <optional>

namespace torvik {

// A horizontal slider with three independent thumbs on one track (numbered 1 to 3; thumb 1 is
// drawn on top and wins a click where thumbs overlap). A press on a thumb drags that thumb; a
// press on the bare track moves nothing. Each new value of a thumb goes to the parent window as a
// system command with wParam = control ID and lParam = value | thumb << 16.
//
// The keyboard moves one thumb at a time: Tab and Shift+Tab go from thumb to thumb before they
// leave the control, and the ring frames the thumb the keys move.
class CVixSliderCtrl3D : public CVixSliderBase {
public:
    static constexpr int kThumbs = 3;

    explicit CVixSliderCtrl3D(QWidget* parent = nullptr);

    // The thumbs keep their pictures whatever the visual state.
    void SetPictures(std::optional<QImage> background, std::optional<QImage> thumb1,
                     std::optional<QImage> thumb2, std::optional<QImage> thumb3);

    // thumb is 1, 2 or 3 here and below.
    int ThumbValue(int thumb) const;
    int LastNotified(int thumb) const;
    // Clamps v to the range (no snapping to the step); stores and repaints when it differs from
    // the thumb's last reported value, and then reports it too when notify is set.
    void SetThumb(int thumb, int v, bool notify);

    // The thumb being dragged, 0 for none.
    int ActiveThumb() const { return activeThumb_; }
    // The thumb the keys move, 1 to 3.
    int KeyThumb() const { return keyThumb_; }
    // Where the thumb is drawn and hit: centred on its value's place, aligned to the bottom of
    // thumb 3's picture, kept inside the control. Right and bottom are exclusive.
    QRect ThumbRect(int thumb) const;
    // The first thumb, in the order 1, 2, 3, whose rectangle holds the point; 0 for none.
    int ThumbAt(QPoint position) const;

protected:
    void BeginDrag(QPoint position) override;
    void MoveToPointer(int x) override;
    void EndDrag() override;
    int KeyValue() const override { return ThumbValue(keyThumb_); }
    void MoveToValue(int v) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static int Index(int thumb);
    QSize ThumbSize(int thumb) const;
    // A value reached by the pointer or the keys: stored, and reported when new.
    void MoveThumbTo(int thumb, int v);

    std::optional<QImage> background_;
    std::array<std::optional<QImage>, kThumbs> thumbPictures_;
    std::array<int, kThumbs> values_{};
    std::array<int, kThumbs> lastNotified_{};
    int activeThumb_ = 0;
    int keyThumb_ = 1;
};

} // namespace torvik
