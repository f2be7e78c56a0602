#pragma once
// The conditions form's boxes when it loads: the default conditions of every program and of the module.

namespace orvane {

inline constexpr const char* kDefaultVoltageText = "100";   // Text1, kV
inline constexpr const char* kDefaultInherentText = "2.5";  // Text2, mm Al
inline constexpr const char* kDefaultAddedAlText = "1.0";   // Text3, mm
inline constexpr const char* kDefaultAddedCuText = "0";     // Text4, mm
inline constexpr const char* kDefaultAngleText = "16";      // Text5, degrees

// The number of a default text (decimal digits with at most one point): its digits over a power of ten,
// one correctly rounded division, as a box reads the same text.
constexpr double DefaultNumber(const char* text) {
  double digits = 0, scale = 1;
  bool fraction = false;
  for (const char* c = text; *c; ++c) {
    if (*c == '.') {
      fraction = true;
      continue;
    }
    digits = digits * 10 + (*c - '0');
    if (fraction) scale *= 10;
  }
  return digits / scale;
}

inline constexpr double kDefaultKv = DefaultNumber(kDefaultVoltageText);
inline constexpr double kDefaultInherentMm = DefaultNumber(kDefaultInherentText);
inline constexpr double kDefaultAddedAlMm = DefaultNumber(kDefaultAddedAlText);
inline constexpr double kDefaultAddedCuMm = DefaultNumber(kDefaultAddedCuText);
inline constexpr double kDefaultAngleDegrees = DefaultNumber(kDefaultAngleText);

}  // namespace orvane
