#pragma once
// The energy bins every spectrum is held in, from the emission models to the exchange files.
#include <array>

namespace orvane {

inline constexpr int kBins = 300;  // bin i is photon energy 0.5*i keV, i = 1..300
inline constexpr double kBinWidthKeV = 0.5;

// Spectral array indexed by bin number; element 0 exists and is never used.
template <typename Real>
using BinArray = std::array<Real, kBins + 1>;

constexpr double BinEnergyKeV(int bin) { return kBinWidthKeV * bin; }

}  // namespace orvane
