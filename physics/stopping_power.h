#pragma once
// Tungsten's total stopping power for the electrons slowing down in the target, in place of the energy-loss
// fit F of Tucker's model: ESTAR's S(T) (tungsten_stopping_power.h) through a natural cubic spline of log S
// in log T, which follows its near power law between the knots.
#include <algorithm>
#include <array>
#include <cmath>

#include "cubic_spline.h"
#include "tucker_model.h"
#include "tungsten_stopping_power.h"

namespace orvane::physics {

// Below the table's lowest electron energy the stopping power is taken at it.
inline constexpr double kLowestStoppingKeV = estar::kElectronKeV[0];
// The energy at which the stopping power is given F's value, so that the spectrum keeps its scale there.
inline constexpr double kStoppingMatchKeV = 80.0;

namespace detail {
struct LogLogSpline {
  std::array<double, estar::kEnergies> logT{}, logS{}, second{};
};
inline const LogLogSpline& StoppingSpline() {
  static const LogLogSpline spline = [] {
    LogLogSpline s;
    for (int k = 0; k < estar::kEnergies; ++k) {
      s.logT[k] = std::log(estar::kElectronKeV[k]);
      s.logS[k] = std::log(estar::kStoppingPower[k]);
    }
    s.second = SplineSecondDerivatives(s.logT, s.logS);
    return s;
  }();
  return spline;
}
}  // namespace detail

// Total stopping power of tungsten (MeV cm2/g) at electron energy T (keV).
inline double StoppingPowerMeVCm2PerG(double tKeV) {
  const detail::LogLogSpline& s = detail::StoppingSpline();
  return std::exp(SplineAt(s.logT, s.logS, s.second, std::log(std::max(tKeV, kLowestStoppingKeV))));
}

// The stopping power in the units of the energy-loss fit F (its value at 80 keV), where the second model
// divides by it: S(T) F(80 keV) / S(80 keV).
inline double StoppingPowerFactor(double tKeV) {
  static const double scale =
      EnergyLossFactor(kStoppingMatchKeV) / StoppingPowerMeVCm2PerG(kStoppingMatchKeV);
  return StoppingPowerMeVCm2PerG(tKeV) * scale;
}

}  // namespace orvane::physics
