#include "field_checks.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "bins.h"
#include "field_calculation.h"
#include "file_error.h"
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

std::string Cell(int ix, int iy) {
  return "grid cell (" + std::to_string(ix) + ", " + std::to_string(iy) + ") at X = " + Number(ColumnX(ix)) +
         " cm, Y = " + Number(RowY(iy)) + " cm";
}

}  // namespace

void CheckConditions(const RunParameters& params) {
  CheckRunParameterRanges(params, kRunParametersFile);
  const float theta = static_cast<float>(physics::DegreesToRadians(params.targetAngle));
  for (int ix = 1; ix <= kGridX; ++ix) {
    const float phi = static_cast<float>(physics::EmissionAngle(ColumnX(ix)));
    const float g = static_cast<float>(physics::PathFactor(phi, theta));
    if (!(g > 0 && std::isfinite(g)))
      throw FileError(kRunParametersFile, 2,
                      "a target angle of " + Number(params.targetAngle) +
                          " degrees gives no path out of the target toward X = " + Number(ColumnX(ix)) +
                          " cm");
  }
}

void CheckReferences(const BeamSpectrum& axis, float axisHvlCm) {
  const float sums[] = {axis.photonFluenceSum, axis.energyFluenceSum, axis.airKermaSum};
  for (int s = 0; s < 3; ++s)
    if (!IsUsableAxisSum(sums[s]))
      throw FileError(kBeamSpectrumFile, beam_spectrum_format::kFirstSumLine + s,
                      "a beam-axis sum is " + Number(sums[s]) +
                          "; it must be a positive number of at least " + Number(kSmallestAxisSum) +
                          ", since the field is given relative to it");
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
