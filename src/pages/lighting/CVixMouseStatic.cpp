#include "pages/lighting/CVixMouseStatic.h"

#include "skin/Skin.h"

#include <QPainter>
#include <QTimerEvent>
#include <utility>

namespace torvik {

namespace {

constexpr QRgb kRgbMask = 0x00FFFFFF;

QRgb WithAlpha(QRgb argb, int alpha) {
    return (argb & kRgbMask) | static_cast<QRgb>(alpha & 0xFF) << 24;
}

} // namespace

template <typename ColorOf> void CVixMouseStatic::ChangeCurrentColors(ColorOf colorOf) {
    bool visibleChange = false;
    for (const Zone zone : {Wheel, Logo}) {
        ZoneState& state = zones_[zone];
        const QRgb color = colorOf(zone, state.current);
        if (color != state.current) {
            state.current = color;
            visibleChange = visibleChange || state.lit;
        }
    }
    if (visibleChange) {
        update();
    }
}

CVixMouseStatic::CVixMouseStatic(QWidget* parent, PreviewAnimation& animation)
    : QWidget(parent), animation_(animation) {
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CVixMouseStatic::SetPicture(std::optional<QImage> picture) {
    picture_ = std::move(picture);
    update();
}

void CVixMouseStatic::SetLit(Zone zone, bool lit) {
    if (zones_[zone].lit != lit) {
        zones_[zone].lit = lit;
        update();
    }
}

void CVixMouseStatic::SetLitAll(bool lit) {
    SetLit(Wheel, lit);
    SetLit(Logo, lit);
}

void CVixMouseStatic::SetCurrentColor(Zone zone, QRgb argb) {
    ChangeCurrentColors([&](Zone z, QRgb current) { return z == zone ? argb : current; });
}

QRgb CVixMouseStatic::ColorToStore(Zone zone) const {
    return cycling_ ? zones_[zone].saved : zones_[zone].current;
}

void CVixMouseStatic::SetEffect(Effect effect) {
    effect_ = effect;
    effectTimer_.stop();
    if (effect == Steady) {
        ChangeCurrentColors([](Zone, QRgb current) { return WithAlpha(current, 255); });
    } else {
        StartEffectTimer();
    }
}

void CVixMouseStatic::StartColorShift() {
    colorShiftTimer_.stop();
    // Already shifting, the current colours are the shift's own: the saved ones must stay.
    if (!cycling_) {
        for (ZoneState& zone : zones_) {
            zone.saved = zone.current;
        }
    }
    cycling_ = true;
    if (isVisible()) {
        colorShiftTimer_.start(static_cast<int>(kColorShiftPeriod.count()), this);
    }
}

void CVixMouseStatic::StopColorShift() {
    colorShiftTimer_.stop();
    // Only a shift has colours to give back; a fixed colour chosen meanwhile stays.
    if (!std::exchange(cycling_, false)) {
        return;
    }
    ChangeCurrentColors([this](Zone zone, QRgb) { return zones_[zone].saved; });
}

void CVixMouseStatic::EffectTick() {
    int alpha = 255;
    switch (effect_) {
    case Steady:
        effectTimer_.stop();
        return;
    case Blinking:
        alpha = animation_.BlinkingTick();
        break;
    case Pulsating:
        alpha = animation_.PulsatingTick();
        break;
    case Breathing:
        alpha = animation_.BreathingTick();
        break;
    }
    ChangeCurrentColors([alpha](Zone, QRgb current) { return WithAlpha(current, alpha); });
}

void CVixMouseStatic::ColorShiftTick() {
    const QRgb rgb = animation_.ColorShiftTick();
    // The effect's alpha stays; the wheel zone's stands for both.
    const int alpha = qAlpha(zones_[Wheel].current);
    ChangeCurrentColors([rgb, alpha](Zone, QRgb) { return WithAlpha(rgb, alpha); });
}

QImage CVixMouseStatic::Render() const {
    // At the screen's device pixel ratio, so the zones' edges and the picture stay sharp.
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const Zone zone : {Wheel, Logo}) {
        if (zones_[zone].lit) {
            painter.fillRect(kZoneRects[zone], QColor::fromRgba(zones_[zone].current));
        }
    }
    if (picture_) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), ForDevice(*picture_, painter));
    }
    return image;
}

void CVixMouseStatic::paintEvent(QPaintEvent* /*event*/) {
    // Composed off screen first, so the zones never show without the picture over them.
    QPainter(this).drawImage(0, 0, Render());
}

void CVixMouseStatic::timerEvent(QTimerEvent* event) {
    if (event->timerId() == effectTimer_.timerId()) {
        EffectTick();
    } else if (event->timerId() == colorShiftTimer_.timerId()) {
        ColorShiftTick();
    } else {
        QWidget::timerEvent(event);
    }
}

void CVixMouseStatic::StartEffectTimer() {
    if (effect_ != Steady && isVisible()) {
        const auto period = effect_ == Blinking ? kBlinkingPeriod : kAnimationPeriod;
        effectTimer_.start(static_cast<int>(period.count()), this);
    }
}

void CVixMouseStatic::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    StartEffectTimer();
    if (cycling_) {
        colorShiftTimer_.start(static_cast<int>(kColorShiftPeriod.count()), this);
    }
}

void CVixMouseStatic::hideEvent(QHideEvent* event) {
    // A hidden preview shows nothing; the animations resume where the counters stand.
    effectTimer_.stop();
    colorShiftTimer_.stop();
    QWidget::hideEvent(event);
}

} // namespace torvik
