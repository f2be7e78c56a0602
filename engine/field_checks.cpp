#include "field_checks.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "bins.h"
#include "field_calculation.h"
#include "half_value_layer.h"
#include "number_text.h"
#include "tucker_model.h"

namespace orvane {
namespace {

// Shortest text of a single-precision value, as the engine holds it (messages only).
std::string Number(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The shallowest target angle the model takes, in degrees to two decimals (8.53).
std::string ShallowestAngleText() {
  return FormatFixed(std::atan(kMinTargetAngleTangent) / physics::kPi * 180.0, 1, 2);
}

std::string Cell(int ix, int iy) {
  return "grid cell (" + std::to_string(ix) + ", " + std::to_string(iy) + ") at X = " + Number(ColumnX(ix)) +
         " cm, Y = " + Number(RowY(iy)) + " cm";
}

}  // namespace

void CheckConditions(const RunParameters& params) {
  const std::string file = kRunParametersFile;
  if (!std::isfinite(params.tubeVoltage) || params.tubeVoltage > kMaxModelKv ||
      params.tubeVoltage < kMinEngineKv)
    throw std::runtime_error(file + ": a tube voltage of " + Number(params.tubeVoltage) +
                             " kV is outside the model, which needs " + FormatShortest(kMinEngineKv) +
                             " to " + FormatShortest(kMaxModelKv) + " kV (the energy bins end at " +
                             FormatShortest(kMaxModelKv) + " keV)");
  const float theta = static_cast<float>(physics::DegreesToRadians(params.targetAngle));
  const double tanTheta = std::tan(static_cast<double>(theta));
  if (!std::isfinite(params.targetAngle) || !(tanTheta > kMinTargetAngleTangent) ||
      !(params.targetAngle < kMaxTargetAngleDegrees))
    throw std::runtime_error(file + ": a target angle of " + Number(params.targetAngle) +
                             " degrees is outside the model, which needs more than " + ShallowestAngleText() +
                             " and less than " + FormatShortest(kMaxTargetAngleDegrees) +
                             " degrees (tan of the angle above " + FormatShortest(kMinTargetAngleTangent) +
                             ", so that the outermost columns at X = +-" + Number(ColumnX(kGridX)) +
                             " cm still see the target face)");
  for (int ix = 1; ix <= kGridX; ++ix) {
    const float phi = static_cast<float>(physics::EmissionAngle(ColumnX(ix)));
    const float g = static_cast<float>(physics::PathFactor(phi, theta));
    if (!(g > 0 && std::isfinite(g)))
      throw std::runtime_error(file + ": a target angle of " + Number(params.targetAngle) +
                               " degrees gives no path out of the target toward X = " + Number(ColumnX(ix)) +
                               " cm");
  }
  const float thicknesses[] = {params.inherentFilter, params.addedAl, params.addedCu};
  for (float thicknessCm : thicknesses) {
    if (!std::isfinite(thicknessCm)) throw std::runtime_error(file + ": a filter thickness is not a number");
    if (thicknessCm < 0)
      throw std::runtime_error(file + ": a filter thickness of " + Number(thicknessCm) +
                               " cm is negative; no filter can be thinner than none");
  }
}

void CheckReferences(const BeamSpectrum& axis, float axisHvlCm) {
  const float sums[] = {axis.photonFluenceSum, axis.energyFluenceSum, axis.airKermaSum};
  for (float sum : sums)
    if (!IsUsableAxisSum(sum))
      throw std::runtime_error(std::string(kBeamSpectrumFile) + ": a beam-axis sum (lines 302 to 304) is " +
                               Number(sum) + "; it must be a positive number of at least " +
                               Number(kSmallestAxisSum) + ", since the field is given relative to it");
  if (!(std::isfinite(axisHvlCm) && axisHvlCm > 0.0f))
    throw std::runtime_error("the beam-axis half-value layer is " + Number(axisHvlCm) +
                             " cm; a half-value layer is positive, so " + kAttenuationTableFile + " or " +
                             kBeamSpectrumFile + " is damaged");
}

void CheckPointHalfValueLayers(const FieldResult& result) {
  for (int ix = 1; ix <= kGridX; ++ix)
    for (int iy = 1; iy <= kGridY; ++iy)
      if (!(result.grid[kHvlBlock][ix][iy] > 0.0f))
        throw std::runtime_error("the half-value layer at " + Cell(ix, iy) + " is " +
                                 Number(result.grid[kHvlBlock][ix][iy] * result.reference[kHvlBlock]) +
                                 " cm; a half-value layer is positive, so " + kAttenuationTableFile +
                                 " is damaged");
}

void ThrowPointFault(PointFault fault, int ix, int iy) {
  if (fault == PointFault::kNoWeight)
    throw std::runtime_error("the spectrum at " + Cell(ix, iy) +
                             " has no air kerma above 10 keV, so it has no half-value layer");
  throw std::runtime_error("the spectrum at " + Cell(ix, iy) + " is not halved by " +
                           Number(static_cast<float>(kHvlMaxSteps * kHvlStepCm)) + " cm of aluminium");
}

void ThrowNotFinite(int block, int ix, int iy) {
  static const char* const kNames[] = {"photon fluence", "energy fluence", "air kerma", "half-value layer"};
  throw std::runtime_error("the relative " + std::string(kNames[block]) + " at " + Cell(ix, iy) +
                           " is not a finite number; check the filter thicknesses in " + kRunParametersFile);
}

void StartFieldResult(const RunParameters& params, const BeamSpectrum& axis, float axisHvlCm,
                      FieldResult& result) {
  CheckConditions(params);
  CheckReferences(axis, axisHvlCm);
  result.reference[kPhotonFluenceBlock] = axis.photonFluenceSum;
  result.reference[kEnergyFluenceBlock] = axis.energyFluenceSum;
  result.reference[kAirKermaBlock] = axis.airKermaSum;
  result.reference[kHvlBlock] = axisHvlCm;
}

}  // namespace orvane
