#pragma once
// Energy bins and field grid sizes shared by every exchange file and both programs.
#include <array>

namespace orvane {

inline constexpr int kBins = 300;  // bin i is photon energy 0.5*i keV, i = 1..300
inline constexpr double kBinWidthKeV = 0.5;
inline constexpr int kGridX = 151;  // columns along the anode-cathode axis, X = -15..15 cm
inline constexpr int kGridY = 76;   // rows across it, Y = 0..15 cm

// Spectral array indexed by bin number; element 0 exists and is never used.
template <typename Real>
using BinArray = std::array<Real, kBins + 1>;

// Field grid indexed [ix][iy] with ix = 1..151, iy = 1..76; index 0 is never used.
template <typename Real>
using FieldGridOf = std::array<std::array<Real, kGridY + 1>, kGridX + 1>;

constexpr double BinEnergyKeV(int bin) { return kBinWidthKeV * bin; }

// Lengths are mm in the front end's boxes and read-outs, cm in the files and the engine.
inline constexpr double kMmPerCm = 10.0;
inline constexpr double kCmPerMm = 1.0 / kMmPerCm;  // 0.1

}  // namespace orvane
