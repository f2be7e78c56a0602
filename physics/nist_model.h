#pragma once
// The second emission model of a tungsten target: the bremsstrahlung term of Tucker's model (see
// tucker_model.h, whose energy-loss fit F, depth d, path factor G and K lines it keeps) with
//  - the thin-target shape (1 + 511/T) B(u) replaced by the scaled cross-section chi_W(T, E/T) / beta^2(T)
//    of Seltzer and Berger (At. Data Nucl. Data Tables 35 (1986) 345), and
//  - the self-absorption exp(-mu d G) at the single depth d replaced by its average over an exponential
//    distribution of production depths with mean d, 1 / (1 + mu d G) (the simplest absorption correction
//    of Philibert's kind in electron-probe microanalysis); no parameter is fitted.
#include <algorithm>
#include <array>
#include <cmath>

#include "cubic_spline.h"
#include "seltzer_berger_tungsten.h"
#include "tucker_model.h"

namespace orvane::physics {

namespace sb = seltzer_berger;

// Below the table's lowest electron energy the cross-section is taken at it.
inline constexpr double kLowestCrossSectionKeV = sb::kElectronKeV[0];

// chi_W at one electron energy T over the table's u knots, with the second derivatives of the natural
// spline in u through them: the cross-section of every photon energy at that T.
struct CrossSectionRow {
  std::array<double, sb::kFractions> chi{};
  std::array<double, sb::kFractions> second{};
};

namespace detail {
// The table's columns (one per u knot) as natural splines in log T.
struct LogEnergySplines {
  std::array<double, sb::kEnergies> logT{};
  std::array<std::array<double, sb::kEnergies>, sb::kFractions> chi{}, second{};
};
inline const LogEnergySplines& ColumnSplines() {
  static const LogEnergySplines splines = [] {
    LogEnergySplines s;
    for (int t = 0; t < sb::kEnergies; ++t) s.logT[t] = std::log(sb::kElectronKeV[t]);
    for (int j = 0; j < sb::kFractions; ++j) {
      for (int t = 0; t < sb::kEnergies; ++t) s.chi[j][t] = sb::kChi[t][j];
      s.second[j] = SplineSecondDerivatives(s.logT, s.chi[j]);
    }
    return s;
  }();
  return splines;
}
}  // namespace detail

// The cross-section row at electron energy T (keV): each u column interpolated by a cubic spline in
// log T, then a spline in u through the row.
inline CrossSectionRow CrossSectionRowAt(double tKeV) {
  const detail::LogEnergySplines& s = detail::ColumnSplines();
  const double logT = std::log(std::max(tKeV, kLowestCrossSectionKeV));
  CrossSectionRow row;
  for (int j = 0; j < sb::kFractions; ++j) row.chi[j] = SplineAt(s.logT, s.chi[j], s.second[j], logT);
  row.second = SplineSecondDerivatives(sb::kFraction, row.chi);
  return row;
}

// chi_W (mb) of the row's electron energy at u = E/T (0..1).
inline double ScaledCrossSection(const CrossSectionRow& row, double u) {
  return SplineAt(sb::kFraction, row.chi, row.second, u);
}

// beta^2 = 1 - (1 + T/511)^-2 of an electron of kinetic energy T (keV).
inline double BetaSquared(double tKeV) { return 1.0 - 1.0 / Square(1.0 + tKeV / kElectronRestEnergyKeV); }

// Unattenuated yield chi/beta^2/F of electron energy T (keV), F the energy-loss fit of Tucker's model.
inline double CrossSectionYield(double tKeV, double chi, double f) { return chi / BetaSquared(tKeV) / f; }

// 1 + mu d G: exp(-mu x G) averaged over production depths x spread exponentially with mean d is its
// reciprocal. Written from the exponent -mu*d*G so that a kernel holding -mu*d reproduces it exactly.
inline double DepthSpreadDivisor(double muTarget, double d, double g) {
  return 1.0 - TargetAttenuationExponent(muTarget, d, g);
}

// One bremsstrahlung term of the second model.
inline double CrossSectionTerm(double tKeV, double chi, double f, double muTarget, double d, double g) {
  return CrossSectionYield(tKeV, chi, f) / DepthSpreadDivisor(muTarget, d, g);
}

}  // namespace orvane::physics
