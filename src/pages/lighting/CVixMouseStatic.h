#pragma once

#include "pages/lighting/PreviewAnimation.h"

#include <QBasicTimer>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QWidget>
#include <array>
#include <chrono>
#include <optional>

namespace torvik {

// The lighting page's live preview: the mouse picture with its wheel and logo zones painted in
// their colours underneath, animated by the chosen effect and by the colour shift. Colours are
// ARGB; the alpha is what the effects animate. The animations run only while the preview is
// visible.
class CVixMouseStatic : public QWidget {
public:
    enum Zone { Wheel, Logo };
    enum Effect { Steady, Blinking, Pulsating, Breathing };
    static constexpr int kZoneCount = 2;
    // (left, top) to (right, bottom), right and bottom exclusive, in the control.
    static constexpr std::array<QRect, kZoneCount> kZoneRects{
        {QRect(QPoint(73, 53), QPoint(107, 106)), QRect(QPoint(61, 192), QPoint(124, 261))}};
    static constexpr std::chrono::milliseconds kBlinkingPeriod{1000};
    static constexpr std::chrono::milliseconds kAnimationPeriod{100}; // pulsating, breathing
    static constexpr std::chrono::milliseconds kColorShiftPeriod{100};

    explicit CVixMouseStatic(QWidget* parent = nullptr,
                             PreviewAnimation& animation = PreviewAnimation::Shared());

    // "Mouse.png", drawn over the whole control.
    void SetPicture(std::optional<QImage> picture);
    const std::optional<QImage>& Picture() const { return picture_; }

    bool IsLit(Zone zone) const { return zones_[zone].lit; }
    void SetLit(Zone zone, bool lit);
    void SetLitAll(bool lit);
    // The colour painted now, and the copy kept while the colour shifts.
    QRgb CurrentColor(Zone zone) const { return zones_[zone].current; }
    QRgb SavedColor(Zone zone) const { return zones_[zone].saved; }
    void SetCurrentColor(Zone zone, QRgb argb);
    void SetSavedColor(Zone zone, QRgb argb) { zones_[zone].saved = argb; }
    // The colour a profile keeps: the saved one while the colour shifts.
    QRgb ColorToStore(Zone zone) const;

    // Steady makes both zones opaque again; the animated effects go on from the current level.
    void SetEffect(Effect effect);
    Effect CurrentEffect() const { return effect_; }
    // Starting keeps the current colours as the saved ones; stopping shows the saved ones again.
    void StartColorShift();
    void StopColorShift();
    bool Cycling() const { return cycling_; }

    // One tick of the effect timer and of the colour-shift timer.
    void EffectTick();
    void ColorShiftTick();
    bool EffectTimerActive() const { return effectTimer_.isActive(); }
    bool ColorShiftTimerActive() const { return colorShiftTimer_.isActive(); }

    // The control's picture as painted, at its screen's device pixel ratio.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct ZoneState {
        QRgb current = 0; // transparent until the page loads a profile
        QRgb saved = 0;
        bool lit = true;
    };

    void StartEffectTimer();
    // Sets both zones' current colours to what colorOf makes of each; repaints when a lit zone
    // changes.
    template <typename ColorOf> void ChangeCurrentColors(ColorOf colorOf);

    PreviewAnimation& animation_;
    std::optional<QImage> picture_;
    std::array<ZoneState, kZoneCount> zones_{};
    Effect effect_ = Steady;
    bool cycling_ = false;
    QBasicTimer effectTimer_;     // timer 0
    QBasicTimer colorShiftTimer_; // timer 1
};

} // namespace torvik
