#include "field_from_inputs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "field_checks.h"
#include "field_kernels.h"
#include "half_value_layer.h"

namespace orvane {
namespace {

// The beam-axis spectrum gives no AxisHvl: say why.
[[noreturn]] void ThrowAxisHvlFault(int upperBin, HvlFault fault) {
  const std::string file = kBeamSpectrumFile;
  if (upperBin == 0)
    throw std::runtime_error(file +
                             ": every spectrum value (lines 1 to 300) is 0, so the beam axis has no "
                             "half-value layer");
  if (fault == HvlFault::kNoWeight)
    throw std::runtime_error(file +
                             ": the beam-axis spectrum has no air-kerma weight above 10 keV (bins 21 "
                             "to 300), so it has no half-value layer");
  throw std::runtime_error(file + ": the beam-axis spectrum is not halved by " +
                           std::to_string(std::lround(kHvlMaxSteps * kHvlStepCm)) +
                           " cm of aluminium, so it has no half-value layer");
}

}  // namespace

float BeamAxisHalfValueLayerCm(const AttenuationTable& table, const BeamSpectrum& axis) {
  const int upperBin = std::min(BeamAxisUpperBin(axis.relative), kBins);
  HvlFault fault = HvlFault::kNone;
  const std::optional<float> hvlCm = HalfValueLayer(axis.relative, upperBin, table, &fault);
  if (!hvlCm) ThrowAxisHvlFault(upperBin, fault);
  return *hvlCm;
}

bool ComputeFieldFromInputs(const AttenuationTable& table, const BeamSpectrum& axis,
                            const RunParameters& params, float& axisHvlCm, FieldResult& result,
                            const FieldRunControl& control) {
  CheckConditions(params);
  axisHvlCm = BeamAxisHalfValueLayerCm(table, axis);
  if (!ComputeFieldWith(kernels::BestKernels(), table, params, axis, axisHvlCm, result, control))
    return false;
  CheckPointHalfValueLayers(result);
  return true;
}

}  // namespace orvane
