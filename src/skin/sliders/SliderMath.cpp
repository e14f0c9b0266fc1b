#include "skin/sliders/SliderMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace torvik {

namespace {

float Difference(int a, int b) {
    return static_cast<float>(static_cast<std::int64_t>(a) - b);
}

// (numerator x scale / divisor) in single precision, left to right.
float ScaledRatio(float numerator, float scale, float divisor) {
    return numerator * scale / divisor;
}

} // namespace

int TruncateToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is exactly representable; every float below it fits an int after truncation.
    constexpr float kLimit = 2147483648.0f;
    if (value >= kLimit) {
        return std::numeric_limits<int>::max();
    }
    if (value <= -kLimit) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

int SliderValueFromPointer(int x, int thumbWidth, int left, int right, int minimum, int maximum,
                           int step) {
    const float v = ScaledRatio(Difference(x - thumbWidth / 2, left), Difference(maximum, minimum),
                                Difference(right - thumbWidth, left)) +
                    static_cast<float>(minimum);
    int value;
    // Anything at or beyond an end rounds to that end anyway; checking first keeps the integer
    // conversion in range and sends a track with no room (NaN) to the minimum.
    if (!(v > static_cast<float>(minimum))) {
        value = minimum;
    } else if (!(v < static_cast<float>(maximum))) {
        value = maximum;
    } else {
        value = static_cast<int>(v);
        if (v - static_cast<float>(value) >= 0.5f) {
            ++value;
        }
        if (value < minimum) {
            value = minimum;
        }
        if (value > maximum) {
            value = maximum;
        }
    }
    if (step > 0) {
        const int quotient = value / step;
        const int remainder = value % step;
        value = remainder > step / 2 ? (quotient + 1) * step : quotient * step;
    }
    return value;
}

int SliderThumbCentre(int value, int thumbWidth, int left, int right, int minimum, int maximum) {
    if (maximum == minimum) {
        return left + thumbWidth / 2; // an empty range has nowhere else to put it
    }
    const float offset = ScaledRatio(Difference(right - thumbWidth, left),
                                     Difference(value, minimum), Difference(maximum, minimum));
    const std::int64_t centre =
        static_cast<std::int64_t>(left) + TruncateToInt(offset) + thumbWidth / 2;
    return static_cast<int>(std::clamp<std::int64_t>(centre, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

int GaugeFillLength(int length, int value, int minimum, int maximum) {
    if (maximum == minimum) {
        return 0;
    }
    return TruncateToInt(ScaledRatio(static_cast<float>(length), Difference(value, minimum),
                                     Difference(maximum, minimum)));
}

} // namespace torvik
