#pragma once
// The spectrum at a field point as both programs compute it: the photons of a bin that reach the
// point, and the three sums the field is given relative to. Each term is evaluated in double in the
// order written here; the engine rounds what it stores to single precision, the front end keeps
// doubles. The engine's vector kernels evaluate the same formulas lane by lane, held equal to these
// by the engine's bit-identity test.
#include <cmath>

namespace orvane::physics {

// Photons of one bin reaching a field point: the emitted value through the filters (the exponents of
// AluminiumFilterExponent and CopperFilterExponent), divided by the photon energy (keV) to count
// photons, and scaled by the inverse-square factor Q.
inline double PhotonsAtPoint(double emitted, double aluminiumExponent, double copperExponent,
                             double energyKeV, double inverseSquare) {
  return std::exp(aluminiumExponent) * std::exp(copperExponent) * emitted / energyKeV * inverseSquare;
}

// Photon fluence (sum of q), energy fluence (sum of E q) and air kerma (sum of MuEnAir E q) of a
// spectrum q, each a running sum held in Real.
template <typename Real>
struct SpectrumSums {
  Real photonFluence = 0;
  Real energyFluence = 0;
  Real airKerma = 0;
};

// Adds the bin of energy E (keV) holding q photons; MuEnAir is only a weight.
template <typename Real>
void AddToSums(SpectrumSums<Real>& sums, double energyKeV, double q, double muEnAir) {
  sums.photonFluence = static_cast<Real>(sums.photonFluence + q);
  sums.energyFluence = static_cast<Real>(sums.energyFluence + energyKeV * q);
  sums.airKerma = static_cast<Real>(sums.airKerma + muEnAir * q * energyKeV);
}

}  // namespace orvane::physics
