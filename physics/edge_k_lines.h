#pragma once
// The second model's K lines, made from the bremsstrahlung above tungsten's K edge (the model of
// G. Poludniowski and P. M. Evans, Med. Phys. 34 (2007) 2164, and G. Poludniowski, Med. Phys. 34 (2007)
// 2175): every bremsstrahlung photon made above the edge, before self-absorption, gives n_K line photons
// leaving through the target face. They are split over the four lines by Tucker's shares (kKLines) and
// made at the mean production depth d_K of that continuum, spread exponentially as the continuum's own
// depths are, so each line leaves through 1 + mu_line d_K G of the target.

#include "energy_bins.h"
#include "tucker_model.h"

namespace orvane::physics {

inline constexpr double kTungstenKEdgeKeV = 69.525;
// K-shell share of the photoabsorption above the edge, f_K = (r - 1)/r with the edge jump ratio r = 4.4.
inline constexpr double kKShellShare = (4.4 - 1.0) / 4.4;
// Vacancies made by the electrons directly, per vacancy made by the continuum's photons.
inline constexpr double kElectronImpactRatio = 0.33;
// n_K = 0.5 (1 + P) f_K (0.514): half of the lines leave toward the target face.
inline constexpr double kLinePhotonsPerEdgePhoton = 0.5 * (1.0 + kElectronImpactRatio) * kKShellShare;

// The bremsstrahlung made above the edge before self-absorption: its photons (sum of yield/E) and
// their production depth summed with the same weights (cm), both in double.
struct EdgeContinuum {
  double photons = 0;
  double photonDepthCm = 0;
  // Adds a term of photon energy E (keV) with unattenuated yield `yield`, made at depthCm.
  void Add(double energyKeV, double yield, double depthCm) {
    if (!(energyKeV > kTungstenKEdgeKeV)) return;
    const double photons = yield / energyKeV;
    this->photons += photons;
    photonDepthCm += photons * depthCm;
  }
  double MeanDepthCm() const { return photonDepthCm / photons; }
};

// Line photons of one K line per unit of the continuum above the edge: n_K times its share.
inline double LinePhotons(const EdgeContinuum& c, const KLine& line) {
  return kLinePhotonsPerEdgePhoton * c.photons * line.fraction;
}

// The four K lines added to an emitted spectrum e toward a direction of path factor G, each as its
// photons times its bin's energy (so that dividing by the energy counts them), leaving the target as
// attenuated(value, exponent) gives it for the exponent -mu d_K G of the target's mu (1/cm) at its bin.
// Real is the precision the spectrum is held in.
template <typename Real, typename Attenuated>
void AddEdgeKLines(const EdgeContinuum& c, const BinArray<Real>& muTarget, double pathFactor,
                   BinArray<Real>& e, Attenuated attenuated) {
  if (!(c.photons > 0)) return;
  const double depthCm = c.MeanDepthCm();
  for (const KLine& line : kKLines) {
    const double made = LinePhotons(c, line) * BinEnergyKeV(line.bin);
    const double leaving =
        attenuated(made, TargetAttenuationExponent(muTarget[line.bin], depthCm, pathFactor));
    e[line.bin] = static_cast<Real>(e[line.bin] + leaving);
  }
}

}  // namespace orvane::physics
