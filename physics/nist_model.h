#pragma once
// The second emission model of a tungsten target: the bremsstrahlung term of Tucker's model (see
// tucker_model.h, whose depth d and path factor G it keeps) with
//  - the thin-target shape (1 + 511/T) B(u) replaced by the scaled cross-section chi_W(T, E/T) / beta^2(T)
//    of Seltzer and Berger (At. Data Nucl. Data Tables 35 (1986) 345),
//  - the energy-loss fit F replaced by tungsten's total stopping power from ESTAR (stopping_power.h),
//  - the self-absorption exp(-mu d G) at the single depth d replaced by its average over an exponential
//    distribution of production depths with mean d, 1 / (1 + mu d G) (the simplest absorption correction
//    of Philibert's kind in electron-probe microanalysis),
//  - the K lines made from the bremsstrahlung above the K edge (edge_k_lines.h), and
//  - the electron energies taken up to the exact tube voltage (PartialStepWeight);
// no parameter is fitted.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "cubic_spline.h"
#include "edge_k_lines.h"
#include "energy_bins.h"
#include "language.h"
#include "seltzer_berger_tungsten.h"
#include "stopping_power.h"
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

// Unattenuated yield chi/beta^2/S of electron energy T (keV), S the stopping power in F's units
// (StoppingPowerFactor).
inline double CrossSectionYield(double tKeV, double chi, double f) { return chi / BetaSquared(tKeV) / f; }

// The electron energies run T = 0.5 j keV up to V and then V itself, weighted by the part of a step left
// above the last whole one, (V - T_last)/0.5: the spectrum, its lines and its half-value layer grow
// continuously with V, where whole steps alone would jump at every half kilovolt. 0 on the steps' grid.
inline double PartialStepWeight(double kv) {
  const double steps = kv / kBinWidthKeV;  // T steps by the bin width
  return steps - std::floor(steps);
}

// The model's emission (emission_loop.h): the electron energies T = 0.5 j keV up to V in the outer loop,
// so that the cross-section row is interpolated once per T; each bin at or below T gets its term, so
// each bin still sums in rising T. The partial step at T = V is made at the surface (depth 0); the bin
// above V's last whole bin takes it alone, at u = 1.
struct NistEmission {
  static constexpr std::string_view kName = "nist";
  static constexpr Bilingual kDescription{"Seltzer–Berger の制動放射断面積",
                                          "Seltzer-Berger bremsstrahlung cross-section"};
  static constexpr Bilingual kMenuNote{"測定に近い", "closer to measured beams"};
  static constexpr std::string_view kReference =
      "S. M. Seltzer, M. J. Berger, At. Data Nucl. Data Tables 35 (1986) 345";
  static constexpr bool kExactVoltage = true;  // its spectrum reaches the bin V reaches into
  // 2: ESTAR's stopping power for F, the K lines from the continuum above the edge, continuous in V.
  static constexpr int kRevision = 2;

  template <typename Real, typename Sink>
  static void ForEachTerm(double kv, int lastBin, Sink&& sink) {
    const Real c = static_cast<Real>(ThomsonWhiddingtonConstant(kv));
    const auto termsAt = [&](double t, int topBin, double weight) {
      const CrossSectionRow row = CrossSectionRowAt(t);
      const Real s = static_cast<Real>(StoppingPowerFactor(t));
      const Real d = static_cast<Real>(ElectronDepthCm(kv, t, c));
      for (int i = 2; i <= std::min(topBin, lastBin); ++i) {
        const Real energy = static_cast<Real>(BinEnergyKeV(i));
        const Real u = std::min(static_cast<Real>(energy / t), Real(1));
        const Real chi = static_cast<Real>(ScaledCrossSection(row, u));
        sink(i, weight * CrossSectionYield(t, chi, s), d);
      }
    };
    int j = 2;
    for (; BinEnergyKeV(j) <= kv; ++j) termsAt(BinEnergyKeV(j), j, 1.0);
    if (const double weight = PartialStepWeight(kv); weight > 0) termsAt(kv, j, weight);
  }
  // exp(-mu x G) averaged over production depths x spread exponentially with mean d is 1 / (1 + mu d G):
  // the yield over that divisor, written from the exponent -mu d G as 1 - (-mu d G).
  static double Attenuated(double yield, double exponent) { return yield / (1.0 - exponent); }
  // The K lines from the continuum above the K edge (edge_k_lines.h), spread over the depths as it is.
  template <typename Real>
  static void AddLines(double, int, const EdgeContinuum& edge, const BinArray<Real>& muTarget,
                       Real pathFactor, BinArray<Real>& e) {
    AddEdgeKLines(edge, muTarget, pathFactor, e, &Attenuated);
  }
};

}  // namespace orvane::physics
