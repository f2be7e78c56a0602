#pragma once
// The field's false-colour scale: a value relative to the beam centre as red with its green and blue
// at one level, from white at 0.70 and below to full red at 1.20 and above.
#include <cmath>

namespace orvane {

inline constexpr double kFieldScaleLow = 0.70, kFieldScaleHigh = 1.20;

// The green and blue level (0..255) of relative value `value`; a value that is not a number is full red.
inline int FieldScaleLevel(double value) {
  double c = 612.0 - 510.0 * value;
  if (!(c >= 0)) c = 0;
  if (c > 255) c = 255;
  return static_cast<int>(std::nearbyint(c));  // default rounding: halves to even
}

}  // namespace orvane
