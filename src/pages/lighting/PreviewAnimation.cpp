#include "pages/lighting/PreviewAnimation.h"

#include <algorithm>

namespace torvik {

namespace {
constexpr int kOpaque = 255;
constexpr int kDark = 0;
} // namespace

PreviewAnimation& PreviewAnimation::Shared() {
    static PreviewAnimation animation;
    return animation;
}

int PreviewAnimation::BlinkingTick() {
    const int alpha = level_ % 2 != 0 ? kOpaque : kDark;
    ++level_;
    return alpha;
}

int PreviewAnimation::PulsatingTick() {
    ++level_;
    // Two short dark flashes per cycle.
    const int phase = level_ % kPulseCycle;
    return phase == 0 || phase == 3 ? kDark : kOpaque;
}

int PreviewAnimation::BreathingTick() {
    level_ += breathingRising_ ? kBreathingStep : -kBreathingStep;
    if (level_ >= kOpaque) {
        level_ = kOpaque;
        breathingRising_ = false;
    } else if (level_ <= kDark) {
        level_ = kDark;
        breathingRising_ = true;
    }
    return level_;
}

QRgb PreviewAnimation::ColorShiftTick() {
    for (Channel& channel : channels_) {
        if (channel.value >= 255) {
            channel.rising = false;
        } else if (channel.value <= 0) {
            channel.rising = true;
        }
        channel.value =
            std::clamp(channel.value + (channel.rising ? channel.step : -channel.step), 0, 255);
    }
    return qRgba(channels_[Red].value, channels_[Green].value, channels_[Blue].value, 0);
}

} // namespace torvik
