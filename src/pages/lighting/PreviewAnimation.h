#pragma once

#include <QRgb>
#include <array>

namespace torvik {

// The counters behind the lighting preview's animations. They are shared by the whole program and
// survive effect changes, so switching between the animated effects carries on from the current
// level instead of starting over.
class PreviewAnimation {
public:
    static constexpr int kStartLevel = 200;
    static constexpr int kBreathingStep = 10;
    // Pulsating goes dark when the level modulo this is one of the two dark phases.
    static constexpr int kPulseCycle = 15;

    // A colour channel of the colour shift: its value 0..255 and the way it is moving.
    struct Channel {
        int value;
        bool rising;
        int step;
    };
    enum ChannelIndex { Red, Green, Blue };

    // The program's counters.
    static PreviewAnimation& Shared();

    // One tick of each effect; each returns the new alpha of the lit zones.
    int BlinkingTick();
    int PulsatingTick();
    int BreathingTick();
    // One tick of the colour shift: the new red, green and blue as 0x00RRGGBB.
    QRgb ColorShiftTick();

    int Level() const { return level_; }
    bool BreathingRising() const { return breathingRising_; }
    const Channel& ChannelAt(ChannelIndex index) const { return channels_[index]; }

private:
    int level_ = kStartLevel;
    bool breathingRising_ = true;
    std::array<Channel, 3> channels_{{{255, false, 15}, {125, true, 10}, {0, true, 5}}};
};

} // namespace torvik
