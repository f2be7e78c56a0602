#pragma once
// The energy bins, the field grid and the limits of the conditions, shared by every exchange file,
// both programs and the tools: each size, range and mapping between grid cells, centimetres,
// millimetres and drawing units is defined here once.
#include <algorithm>
#include <array>
#include <cmath>

#include "energy_bins.h"  // kBins, kBinWidthKeV, BinArray, BinEnergyKeV

namespace orvane {

// ---- Limits of the conditions
// The boxes of the conditions form (and the live window's controls) keep the voltage and the angle
// within these ranges before anything is written for the engine.
struct BoxRange {
  double low, high;
};
inline constexpr BoxRange kVoltageRangeKv{40, 148};
inline constexpr BoxRange kAngleRangeDegrees{10, 20};

// The model itself: the energy bins end at 150 keV, so no electron may carry more.
inline constexpr double kMaxModelKv = kBins * kBinWidthKeV;
// The front end's spectrum model repairs a voltage outside kMinSpectrumModelKv..kMaxModelKv in its box.
inline constexpr double kMinSpectrumModelKv = 20.0;
// The engine refuses a voltage below this one (no bin of the spectrum would be reached).
inline constexpr double kMinEngineKv = 1.0;
// The target face must stay steeper than the outermost emission angle: tan(theta) above 15 cm / 100 cm
// (theta above 8.53 degrees), and theta below a right angle.
inline constexpr double kMinTargetAngleTangent = 0.15;
inline constexpr double kMaxTargetAngleDegrees = 90.0;

// Highest bin of an emitted spectrum. The front end's spectrum model visits bins while i <= 2V
// (100.3 kV ends at bin 200, 100.5 kV at 201); the engine stops at 2*floor(V) (200 for both).
inline int SpectrumModelLastBin(double kv) { return static_cast<int>(std::floor(2.0 * kv)); }
inline int EngineLastBin(float kv) { return 2 * static_cast<int>(std::floor(kv)); }
// A model whose electrons reach the exact voltage (nist) fills in both programs every bin up to V and the
// one V reaches into (100.3 kV ends at bin 201, 100.5 kV at 201, 100 kV at 200).
inline int ExactVoltageLastBin(double kv) {
  return std::clamp(static_cast<int>(std::ceil(kv / kBinWidthKeV)), 0, kBins);
}

// ---- Lengths: mm in the front end's boxes and read-outs, cm in the files and the engine.
inline constexpr double kMmPerCm = 10.0;
inline constexpr double kCmPerMm = 1.0 / kMmPerCm;  // 0.1

// ---- Field grid: columns along the anode-cathode axis (X = -15..15 cm, anode side positive), rows
// across it (Y = 0..15 cm; the other half is the mirror image), one cell every 2 mm.
inline constexpr int kGridX = 151;
inline constexpr int kGridY = 76;
inline constexpr int kCentreColumn = (kGridX + 1) / 2;  // 76, X = 0
inline constexpr int kCellMm = 2;
inline constexpr int kFieldHalfWidthMm = kCellMm * (kCentreColumn - 1);  // 150
static_assert(kFieldHalfWidthMm == kCellMm * (kGridY - 1), "the grid spans as far across as along");

// Field grid indexed [ix][iy] with ix = 1..151, iy = 1..76; index 0 is never used.
template <typename Real>
using FieldGridOf = std::array<std::array<Real, kGridY + 1>, kGridX + 1>;

// Column ix and row iy in whole mm from the beam centre, and back (the column at a whole number of cm).
constexpr int ColumnXMm(int ix) { return kCellMm * (ix - kCentreColumn); }
constexpr int RowYMm(int iy) { return kCellMm * (iy - 1); }
constexpr int RowAtYMm(int yMm) { return (yMm < 0 ? -yMm : yMm) / kCellMm + 1; }  // either half
constexpr int ColumnAtXCm(int xCm) { return kCentreColumn + xCm * static_cast<int>(kMmPerCm) / kCellMm; }

// The engine's X of column ix and Y of row iy (cm): -15.0, -14.8, ... 15.0 and 0.0, 0.2, ... 15.0,
// each the float nearest to the decimal (a float division of exact integers).
inline float ColumnX(int ix) { return static_cast<float>(ColumnXMm(ix)) / static_cast<float>(kMmPerCm); }
inline float RowY(int iy) { return static_cast<float>(RowYMm(iy)) / static_cast<float>(kMmPerCm); }

// ---- The field image's drawing units: one unit is 0.5 mm (0.05 cm), a cell 4 x 4 units; column ix is
// centred on x = 4(ix - 1) (the beam centre at x = 300), row iy a band 4(iy - 1) to 4iy units from
// the X axis on both sides of it. The read-outs and the point spectrum take the pointer within
// 0 <= x <= 600 and -300 <= y <= 300, that is within 150 mm of the beam centre both ways.
inline constexpr int kUnitsPerCell = 4;
inline constexpr double kFieldUnitMm = static_cast<double>(kCellMm) / kUnitsPerCell;  // 0.5
inline constexpr double kFieldUnitCm = kFieldUnitMm / kMmPerCm;                       // 0.05
inline constexpr float kFieldImageRight = kUnitsPerCell * (kGridX - 1);               // 600
inline constexpr float kFieldImageCentreX = kFieldImageRight / 2;                     // 300
inline constexpr float kFieldImageHalf = kUnitsPerCell * (kGridY - 1);                // 300

// x of the centre of column ix, and the outer edge of row iy's band (its inner edge one cell nearer).
constexpr double FieldColumnCentreX(int ix) { return kUnitsPerCell * (ix - 1); }
constexpr double FieldRowOuterY(int iy) { return kUnitsPerCell * iy; }

inline bool OnFieldImage(float x, float y) {
  return x >= 0 && x <= kFieldImageRight && y >= -kFieldImageHalf && y <= kFieldImageHalf;
}

// The cell drawn under a point of the image (or of a profile, for the column). Column i is drawn
// from 4i - 6 to 4i - 2, its right edge covered by column i + 1; row j as the band 4(j - 1) to 4j
// units from the X axis, its outer edge covered by row j + 1. Points beyond give the nearest edge cell.
inline int FieldColumnAt(float x) {
  return std::clamp(static_cast<int>(std::floor((x + 2.0f) / 4.0f)) + 1, 1, kGridX);
}
inline int FieldRowAt(float y) {
  return std::clamp(static_cast<int>(std::floor(std::fabs(y) / 4.0f)) + 1, 1, kGridY);
}

// mm from the beam centre of a point of the image, in the precision of the caller (the read-outs
// round these to whole mm): along the X axis (anode side positive), and across it (upward positive,
// the drawing's y grows downward).
template <typename Real>
Real ImageXMm(Real x) {
  return x / Real(2) - Real(kFieldHalfWidthMm);
}
template <typename Real>
Real ImageYMm(Real y) {
  return -y / Real(2);
}
// cm from the beam centre of a point of the image.
inline double ImageXCm(double x) { return (x - kFieldImageCentreX) * kFieldUnitCm; }
inline double ImageYCm(double y) { return y * kFieldUnitCm; }

}  // namespace orvane
