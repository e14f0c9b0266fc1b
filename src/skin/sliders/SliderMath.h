#pragma once

namespace torvik {

// The arithmetic the skinned sliders and the gauge share. Every ratio is worked out in single
// precision, left to right, so that a pointer position gives the same value as on the artwork's
// original platform, down to the rounding of exact halves.

// A product of single-precision values truncated toward zero like a C cast; values beyond the int
// range (or not a number, after a zero-width track) end at the nearest limit (0 for NaN).
int TruncateToInt(float value);

// The value under a pointer at x (client coordinates) on a track from left to right (right
// exclusive) whose thumb is thumbWidth wide: scaled to the range, rounded half up, clamped to
// minimum..maximum, then snapped to a multiple of step (an exact half step goes down).
int SliderValueFromPointer(int x, int thumbWidth, int left, int right, int minimum, int maximum,
                           int step);

// The x of the centre of a thumb thumbWidth wide showing value on such a track. The value is not
// clamped: a position set outside the range places the thumb outside the track.
int SliderThumbCentre(int value, int thumbWidth, int left, int right, int minimum, int maximum);

// How many of length pixels a gauge fills for value in minimum..maximum (not clamped).
int GaugeFillLength(int length, int value, int minimum, int maximum);

} // namespace torvik
