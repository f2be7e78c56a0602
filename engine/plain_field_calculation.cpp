// The literal field calculation. Every quantity the model names is single precision, computed in
// double from single-precision inputs and rounded once where it is stored; every sum is a
// single-precision running sum in the model's order (rising T, rising bin).
#include "plain_field_calculation.h"

#include <cmath>

#include "bins.h"
#include "field_calculation.h"
#include "field_checks.h"
#include "field_point.h"
#include "half_value_layer.h"
#include "tucker_model.h"

namespace orvane::plain {

// Fills e with the column's emitted spectrum. It depends only on xCm, so ComputeField calls it
// once per column and reuses e for every row. It takes the emission angle phi from x, the target
// angle in radians, the path factor g from both, and lets the model's emitted loop fill bins up to
// EmittedLastBin.
void EmittedSpectrum(const AttenuationTable& table, const RunParameters& params, float xCm,
                     BinArray<float>& e, EmissionModel model) {
  const float phi = static_cast<float>(physics::EmissionAngle(xCm));
  const float theta = static_cast<float>(physics::DegreesToRadians(params.targetAngle));
  const float g = static_cast<float>(physics::PathFactor(phi, theta));
  physics::LoopsFor<float>(model).emitted(table.muTarget, params.tubeVoltage, g,
                                          EmittedLastBin(params.tubeVoltage, model), e);
}

// W sums bins 11..m, but p is filled only from bin 21. p starts zeroed, so bins 11..20 of the
// stepping loops multiply zeros and add nothing to T(k).
std::optional<float> HalfValueLayer(const BinArray<float>& q, int m, const AttenuationTable& table) {
  if (m > kBins) m = kBins;
  BinArray<float> w{}, p{};
  float weightSum = 0;
  for (int i = kFirstWeightBin; i <= m; ++i) {
    w[i] = static_cast<float>(static_cast<double>(table.muEnAir[i]) * q[i] * i * kBinWidthKeV);
    weightSum += w[i];
  }
  float startSum = 0;
  for (int i = kFirstTransmissionBin; i <= m; ++i) {
    p[i] = static_cast<float>(static_cast<double>(w[i]) / weightSum);
    startSum += p[i];
  }
  // A spectrum with nothing above bin 20 gives P = 0. NaN or infinite weights also fail this test,
  // so no curve is stepped for them.
  if (!(weightSum > 0 && std::isfinite(weightSum) && startSum > 0 && std::isfinite(startSum)))
    return std::nullopt;

  // The curve T(1..300), every exponential recomputed.
  float curve[kHvlCurveSteps + 1] = {};
  // All 300 steps are computed before the search, even when the curve crossed 50 % early. Each
  // step multiplies every weight by exp(-MuAl*0.01) again, so T(k) is the transmission after
  // k*0.01 cm.
  for (int k = 1; k <= kHvlCurveSteps; ++k) {
    float sum = 0;
    for (int i = kFirstWeightBin; i <= m; ++i) {
      p[i] = static_cast<float>(p[i] * std::exp(-static_cast<double>(table.muAl[i]) * kHvlStepCm));
      sum += p[i];
    }
    curve[k] = static_cast<float>(static_cast<double>(sum) / startSum * kPercentScale);
  }
  // The search starts at k = 2 because interpolation needs T(k-1). Example: T(9)=52 and T(10)=48
  // give (ln50-ln52)/(ln48-ln52) ≈ 0.49, so the result is (0.49+9)*0.01 ≈ 0.0949 cm.
  for (int k = 2; k <= kHvlCurveSteps; ++k) {
    if (curve[k] < kHalfPercent) {
      const float hvl = InterpolateHalfValueLayer(curve[k - 1], curve[k], k);
      if (!std::isfinite(hvl)) return std::nullopt;
      return hvl;
    }
  }
  // Beyond 3.00 cm: step on.
  float before = curve[kHvlCurveSteps];
  for (int k = kHvlCurveSteps + 1; k <= kHvlMaxSteps; ++k) {
    float sum = 0;
    for (int i = kFirstWeightBin; i <= m; ++i) {
      p[i] = static_cast<float>(p[i] * std::exp(-static_cast<double>(table.muAl[i]) * kHvlStepCm));
      sum += p[i];
    }
    const float t = static_cast<float>(static_cast<double>(sum) / startSum * kPercentScale);
    if (t < kHalfPercent) {
      const float hvl = InterpolateHalfValueLayer(before, t, k);
      if (!std::isfinite(hvl)) return std::nullopt;
      return hvl;
    }
    before = t;
  }
  return std::nullopt;
}

// Photons q reaching the point are computed for bins 2..m from e, the two filter exponents and the
// inverse-square factor. Phi, Psi and K are summed over those same bins before q is normalised.
PointValues PointQuantities(const AttenuationTable& table, const RunParameters& params,
                            const BinArray<float>& e, float xCm, float yCm, EmissionModel model) {
  const int m = EmittedLastBin(params.tubeVoltage, model);
  const float r = static_cast<float>(physics::DistanceRatio(xCm, yCm));
  const float qFactor = static_cast<float>(physics::InverseSquareFactor(xCm, yCm));

  BinArray<float> q{};
  for (int i = 2; i <= m; ++i) {
    const float energy = static_cast<float>(BinEnergyKeV(i));
    q[i] = static_cast<float>(physics::PhotonsAtPoint(
        e[i], physics::AluminiumFilterExponent(params.addedAl, r, params.inherentFilter, table.muAl[i]),
        physics::CopperFilterExponent(table.muCu[i], r, params.addedCu), energy, qFactor));
  }
  PointValues v;
  physics::SpectrumSums<float> sums;
  float peak = 0;
  for (int i = 2; i <= m; ++i) {
    const float energy = static_cast<float>(BinEnergyKeV(i));
    if (q[i] > peak) peak = q[i];
    physics::AddToSums(sums, energy, q[i], table.muEnAir[i]);
  }
  v.photonFluence = sums.photonFluence;
  v.energyFluence = sums.energyFluence;
  v.airKerma = sums.airKerma;
  // A peak that is zero or NaN ends the point here, with hvlCm left as nullopt.
  if (!(peak > 0)) {
    v.noPhotons = true;
    return v;
  }
  // q is divided by its peak so its largest bin is 1 before the HVL is taken.
  for (int i = 2; i <= m; ++i) q[i] = static_cast<float>(static_cast<double>(q[i]) / peak);
  v.hvlCm = plain::HalfValueLayer(q, m, table);
  return v;
}

// Columns are the outer loop so one emitted spectrum serves a whole column. The first bad point,
// in rising ix then iy, throws and leaves the grid partly written.
void ComputeField(const AttenuationTable& table, const RunParameters& params, const BeamSpectrum& axis,
                  float axisHvlCm, FieldResult& result, EmissionModel model) {
  StartFieldResult(params, axis, axisHvlCm, result);
  BinArray<float> e{};
  for (int ix = 1; ix <= kGridX; ++ix) {
    const float x = ColumnX(ix);
    EmittedSpectrum(table, params, x, e, model);
    for (int iy = 1; iy <= kGridY; ++iy) {
      const PointValues v = PointQuantities(table, params, e, x, RowY(iy), model);
      if (v.noPhotons) ThrowPointFault(PointFault::kNoWeight, ix, iy);
      if (!v.hvlCm) ThrowPointFault(PointFault::kNoHalfValueLayer, ix, iy);
      const float values[] = {v.photonFluence, v.energyFluence, v.airKerma, *v.hvlCm};
      for (int block = 0; block < 4; ++block) {
        // Each of the four values is stored relative to its reference; block 3 is the HVL.
        const float cell = static_cast<float>(static_cast<double>(values[block]) / result.reference[block]);
        if (!std::isfinite(cell)) ThrowNotFinite(block, ix, iy);
        result.grid[block][ix][iy] = cell;
      }
    }
  }
}

}  // namespace orvane::plain
